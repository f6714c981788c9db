/*
 * Decides whether a voice still sounds by arithmetic alone: Open records a clip's length, Play
 * stamps the voice with the clock and that length, and IsPlaying compares them when asked.
 */
#include "platform/audio/SilentAudio.h"

#include "platform/core/World.h"

namespace Engine {

SilentAudio::SilentAudio(const World& world) : world_(world) {}

double SilentAudio::Now() const { return world_.time().realTime; }

bool SilentAudio::Open(const std::string& clip, const std::filesystem::path&, double seconds) {
  lengths_[clip] = seconds;
  return true;
}

void SilentAudio::Play(int voice, const std::string& clip, float, bool loop) {
  const auto length = lengths_.find(clip);
  // A clip that was not opened gets length 0, so unless it loops it counts as finished at once.
  voices_[voice] = Voice{Now(), length == lengths_.end() ? 0.0 : length->second, loop};
}

void SilentAudio::PlayOneShot(const std::string&, float) {}

void SilentAudio::Stop(int voice) { voices_.erase(voice); }

void SilentAudio::SetVolume(int, float) {}

bool SilentAudio::IsPlaying(int voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return it->second.loop || Now() - it->second.start < it->second.seconds;
}

}  // namespace Engine
