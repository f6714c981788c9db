#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WorldService.h"

namespace Engine {

class AudioBackend;
class World;

/// One world's sound: the folder its sounds are in (WorldDef::soundFolder), the lengths read
/// from their headers, and the sound library that plays them (an AudioBackend). Every world
/// starts silent (SilentAudio): nothing is heard, yet what would be playing is kept, so the
/// game behaves the same with or without a device. The windowed program installs SDL_mixer
/// (platform/sdl/SdlAudio.h). Sound sources reach it through AudioSource; a missing or
/// unreadable sound is warned about once, naming it, and stays silent.
class AudioSystem final : public WorldService {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Installs a sound library in place of the current one. What the sources are playing
  /// carries over, from its start (the program installs its device right after loading the
  /// first scene, so a sound played on load is heard).
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  /// Points the world at another sound folder and forgets what was read from the last one.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  /// The file of a sound, or nothing when there is none by that name.
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;
  /// The sound's length in seconds; 0 (warned once, naming it) when missing or unreadable.
  double Length(std::string_view name);

  /// A voice number for a new sound source (see AudioBackend).
  int NewVoice() { return ++lastVoice_; }
  /// Plays the sound on the voice from its start. False (warned once, naming the sound) when
  /// it is missing or unreadable; the voice is then silent.
  bool Play(int voice, const std::string& clip, float volume, bool loop);
  /// Plays the sound once alongside everything else; false as Play.
  bool PlayOneShot(const std::string& clip, float volume);
  void Stop(int voice);
  void SetVolume(int voice, float volume);
  bool IsPlaying(int voice) const;

 private:
  struct Clip {
    std::optional<std::filesystem::path> file;  // none: missing or unreadable
    double seconds = 0.0;
    bool opened = false;  // the backend has it ready
    bool refused = false;  // the backend could not load it
  };
  struct Voice {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
  };
  Clip& Find(std::string_view name);
  /// The sound opened on the backend, or false when it cannot be played.
  bool Ready(std::string_view name);

  std::filesystem::path folder_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, Clip, std::less<>> clips_;
  std::map<int, Voice> voices_;  // what each voice was last asked to play, until stopped
  int lastVoice_ = 0;
};

}  // namespace Engine
