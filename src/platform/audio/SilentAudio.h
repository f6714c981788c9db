#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace Engine {

class World;

/// The backend of a world with no sound device, the default of every world (headless runs
/// and tests): nothing is heard, but each voice is kept as a device would keep it, so
/// AudioSource::isPlaying() answers the same. A sound played without looping stops sounding
/// once its length has passed on the world's real-time clock (Time::realTimeAsDouble()),
/// which a headless run advances by its fixed frame time.
class SilentAudio final : public AudioBackend {
 public:
  /// The world must outlive the backend (it does: the world's AudioSystem owns it).
  explicit SilentAudio(const World& world);

  bool Open(const std::string& clip, const std::filesystem::path& file, double seconds) override;
  void Play(int voice, const std::string& clip, float volume, bool loop) override;
  void PlayOneShot(const std::string& clip, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  struct Voice {
    double start = 0.0;    // real seconds of the world when it began
    double seconds = 0.0;  // the sound's length
    bool loop = false;
  };
  double Now() const;

  const World& world_;
  std::map<std::string, double, std::less<>> lengths_;  // opened sounds, in seconds
  std::map<int, Voice> voices_;
};

}  // namespace Engine
