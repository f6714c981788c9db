#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Audio");

// The trace and the warnings show a volume as it was set (0.3), not with a float's binary
// tail (0.30000001192092896); a millionth is finer than any ear.
double ForTrace(float volume) { return std::round(static_cast<double>(volume) * 1e6) / 1e6; }

std::string Number(float v) { return DumpJson(Json(ForTrace(v))); }

}  // namespace

AudioSystem& AudioSource::System() const { return gameObject().world().Service<AudioSystem>(); }

bool AudioSource::On(std::string_view operation) const {
  // Asked of the object and the switch rather than of liveness, so that a neighbour's Awake
  // may already play this source while the object is being switched on.
  if (gameObject().activeInHierarchy() && enabled()) return true;
  Log::WarnOnce("AudioSource on \"" + gameObject().Path() + "\" is switched off; " + std::string(operation) +
                " plays nothing");
  return false;
}

void AudioSource::SetVolume(float volume) {
  ENGINE_FAIL_IF(!std::isfinite(volume), "SetVolume: \"" + gameObject().Path() + "\" was given a volume that is no number");
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped != volume)
    Log::WarnOnce("AudioSource on \"" + gameObject().Path() + "\": volume " + Number(volume) +
                  " is outside 0 to 1; clamped to " + Number(clamped));
  if (clamped == volume_) return;
  volume_ = clamped;
  if (voice_ != 0) System().SetVolume(voice_, volume_);
  OnVolumeChanged.Raise(gameObject().Path(), ForTrace(volume_));
}

void AudioSource::Play() {
  if (!On("Play")) return;
  if (!clip) {
    Log::WarnOnce("AudioSource on \"" + gameObject().Path() + "\" has no clip to play");
    return;
  }
  if (voice_ == 0) voice_ = System().NewVoice();
  sounding_.clear();
  if (!System().Play(voice_, clip.name, volume_, loop)) return;  // warned, naming the sound
  sounding_ = clip.name;
  OnPlay.Raise(clip.name, loop);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  AudioSystem& system = System();
  const bool sounding = system.IsPlaying(voice_);
  system.Stop(voice_);
  if (sounding) OnStop.Raise(sounding_);
  sounding_.clear();
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  ENGINE_FAIL_IF(!std::isfinite(volumeScale),
                 "PlayOneShot: \"" + gameObject().Path() + "\" was given a volume scale that is no number");
  if (!On("PlayOneShot")) return;
  if (!oneShot) {
    Log::WarnOnce("AudioSource on \"" + gameObject().Path() + "\": PlayOneShot was given no clip");
    return;
  }
  if (!System().PlayOneShot(oneShot.name, std::clamp(volume_ * volumeScale, 0.0f, 1.0f))) return;
  OnPlayOneShot.Raise(oneShot.name);
}

bool AudioSource::isPlaying() const {
  if (voice_ == 0) return false;
  const AudioSystem* system = gameObject().world().FindService<AudioSystem>();
  return system && system->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // A source switched off or destroyed falls silent; the world may be closing, so its
  // sound service is only asked for when there is one.
  if (voice_ == 0) return;
  if (AudioSystem* system = gameObject().world().FindService<AudioSystem>()) system->Stop(voice_);
  sounding_.clear();
}

void AudioSource::Describe(Fields& fields) {
  fields("clip", clip)("volume", volume_, Clamp<float>{0.0f, 1.0f})("loop", loop)("playOnAwake", playOnAwake);
  fields.State("isPlaying", isPlaying());
  fields.Operation("Play", &AudioSource::Play);
  fields.Operation("Stop", &AudioSource::Stop);
  fields.Operation("PlayOneShot", [this](std::string name) { PlayOneShot(AudioClip{std::move(name)}); });
  fields.Operation("SetVolume", &AudioSource::SetVolume);
}

}  // namespace Engine
