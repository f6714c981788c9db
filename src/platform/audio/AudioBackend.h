#pragma once

#include <filesystem>
#include <string>

namespace Engine {

/// The narrow contract a sound library fulfils for one world (see AudioSystem). Sounds are
/// named as the game names them ("click"); each sound source of the world plays on a voice
/// of its own, a number the AudioSystem hands out and never reuses within the world. A voice
/// plays one sound at a time; one-shots belong to no voice and are never stopped by the game.
/// Volumes are 0..1. The engine ships the silent backend (SilentAudio) and the SDL_mixer one
/// (platform/sdl/SdlAudio.h); nothing else sees the library a backend wraps.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Makes a sound ready to play: called once per sound before it is first played, with the
  /// WAV file and its length in seconds as its header says. False when the library cannot
  /// load it (the backend says so once, naming it); it is then never played.
  virtual bool Open(const std::string& clip, const std::filesystem::path& file, double seconds) = 0;
  /// Plays an opened sound from its start on the voice, stopping what the voice played;
  /// `loop` plays it over and over until it is stopped.
  virtual void Play(int voice, const std::string& clip, float volume, bool loop) = 0;
  /// Plays an opened sound once, alongside everything else, to its end.
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  /// Silences the voice (nothing happens when it plays nothing).
  virtual void Stop(int voice) = 0;
  /// Changes the volume of what the voice is playing now, and of nothing else.
  virtual void SetVolume(int voice, float volume) = 0;
  /// Whether the voice is still sounding: a sound played without `loop` stops sounding once
  /// it has played to its end.
  virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace Engine
