#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Engine {

class AudioSystem;

/// A sound source on a scene object: it plays its `clip` (one at a time, from the start,
/// once or looping) and any number of overlapping one-shots. What it plays is heard through
/// the world's AudioSystem: on a device in the windowed game, silently but kept track of in
/// headless runs and tests, so isPlaying() answers the same everywhere.
///
/// Settings: `clip` (a sound's name), `volume` 0..1 (default 1; outside is clamped with a
/// warning), `loop` (false), `playOnAwake` (false: when true, the clip plays every time the
/// source goes live, as the scene starts or a pooled object comes back). Operations by name:
/// Play, Stop, PlayOneShot (a sound's name), SetVolume (0..1).
///
/// A source that is switched off (its object off, or itself disabled) plays nothing and is
/// silenced; one-shots already begun play to their end, even after the source is gone.
class AudioSource : public Component {
  ENGINE_TYPE_NAME(AudioSource)

 public:
  AudioClip clip;
  bool loop = false;
  bool playOnAwake = false;

  /// 0 silent .. 1 full.
  float volume() const { return volume_; }
  /// Sets the volume, clamped to 0..1 (with a warning); what is playing changes at once.
  void SetVolume(float volume);
  /// Plays `clip` from its start on this source, stopping what it played before.
  void Play();
  /// Silences `clip`; one-shots go on.
  void Stop();
  /// Plays a sound once at the source's volume times `volumeScale` (kept within 0..1),
  /// alongside everything else: fire and forget.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  /// Whether `clip` is still sounding (one-shots do not count): false once a clip played
  /// without `loop` has run its length.
  bool isPlaying() const;

  void Describe(Fields& fields) override;

  /// Raised by every source for the trace, whatever plays the sound: one-shots with the
  /// sound's name; plays with the name and whether it loops; stops of a sounding clip with
  /// its name; volume changes with the object's path and the new volume.
  static inline Event<std::string> OnPlayOneShot;
  static inline Event<std::string, bool> OnPlay;
  static inline Event<std::string> OnStop;
  static inline Event<std::string, double> OnVolumeChanged;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem& System() const;
  /// Whether the source may sound now; a warning naming it when it may not.
  bool On(std::string_view operation) const;

  float volume_ = 1.0f;
  int voice_ = 0;         // the source's voice in the world's AudioSystem; 0 until it plays
  std::string sounding_;  // the sound last played on the voice
};

}  // namespace Engine
