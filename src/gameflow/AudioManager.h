#pragma once

#include <vector>

#include "foundations/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace Engine {
class AudioSource;
class GameObject;
}

/// Plays the game's short sound effects and owns the two mute switches, music and effects,
/// with their preference keys ("mutedMusic", "mutedSFX": 1 while the sound is on) and their
/// icons. A fresh install starts with both muted.
class AudioManager : public Singleton<AudioManager> {
  ENGINE_TYPE_NAME(AudioManager)

 public:
  // The clips (settings).
  Engine::AudioClip buttonClick;
  Engine::AudioClip backButtonClick;
  Engine::AudioClip successNoise;
  Engine::AudioClip failureNoise;
  Engine::AudioClip playerDamageNoise;
  Engine::AudioClip spiderShotNoise;
  /// One is chosen at random for every hit on a critter.
  std::vector<Engine::AudioClip> bugDamageSounds;
  /// Shown while effects / music are muted.
  Engine::Handle<Engine::GameObject> muteIconSfx;
  Engine::Handle<Engine::GameObject> muteIconMusic;
  bool mutedSfx = false;
  bool mutedMusic = false;
  /// Raised after either switch flips (and once each at start-up), so every switch showing
  /// a mute icon can follow.
  static inline Engine::Event<> MuteChanged;
  /// The ambient source (0.68 while effects are on) and the music source (0.7 while music is on).
  Engine::Handle<Engine::AudioSource> backgroundAudio;
  Engine::Handle<Engine::AudioSource> backgroundMusic;
  /// The source on the same object, which plays the effects.
  Engine::Handle<Engine::AudioSource> audioSource;

  void PlayButtonClick();
  void PlayBackButtonClick();
  void PlaySuccessNoise();
  void PlayFailureNoise();
  void PlayBugDamageSounds();
  void PlayPlayerDamageNoise();
  void PlaySpiderShotNoise();
  void ToggleMuteMusic();
  void ToggleMuteSFX();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void PlayEffect(const Engine::AudioClip& clip);
};
