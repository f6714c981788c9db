/*
 * Plays one-shot effects through the audio source on its own object and switches music and effects
 * on and off, keeping both choices in the player preferences. Awake finds the source; Start then
 * loads the stored choices and applies them through the same toggles that are used later, so
 * icons, volumes and preferences are set in one place. The play methods go through PlayEffect,
 * which stays silent while effects are muted.
 */
#include "gameflow/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"

namespace {
constexpr const char* kMutedSfxKey = "mutedSFX";
constexpr const char* kMutedMusicKey = "mutedMusic";
constexpr float kAmbientVolume = 0.68f;
constexpr float kMusicVolume = 0.7f;
}  // namespace

void AudioManager::Describe(Engine::Fields& fields) {
  fields("buttonClick", buttonClick)("backButtonClick", backButtonClick)("successNoise", successNoise)(
      "failureNoise", failureNoise)("playerDamageNoise", playerDamageNoise)("spiderShotNoise", spiderShotNoise)(
      "bugDamageSounds", bugDamageSounds)("muteIconSfx", muteIconSfx)("muteIconMusic", muteIconMusic)(
      "backgroundAudio", backgroundAudio)("backgroundMusic", backgroundMusic);
  fields.State("mutedSfx", mutedSfx);
  fields.State("mutedMusic", mutedMusic);
  fields.Operation("PlayButtonClick", &AudioManager::PlayButtonClick);
  fields.Operation("PlayBackButtonClick", &AudioManager::PlayBackButtonClick);
  fields.Operation("PlaySuccessNoise", &AudioManager::PlaySuccessNoise);
  fields.Operation("PlayFailureNoise", &AudioManager::PlayFailureNoise);
  fields.Operation("PlayBugDamageSounds", &AudioManager::PlayBugDamageSounds);
  fields.Operation("PlayPlayerDamageNoise", &AudioManager::PlayPlayerDamageNoise);
  fields.Operation("PlaySpiderShotNoise", &AudioManager::PlaySpiderShotNoise);
  fields.Operation("ToggleMuteMusic", &AudioManager::ToggleMuteMusic);
  fields.Operation("ToggleMuteSFX", &AudioManager::ToggleMuteSFX);
}

void AudioManager::Awake() {
  Singleton::Awake();
  if (!IsInstance()) return;
  if (auto* source = gameObject().GetComponent<Engine::AudioSource>()) audioSource = source->handleAs<Engine::AudioSource>();
}

void AudioManager::Start() {
  if (!IsInstance()) return;
  // A missing key is stored as 0. It is then read as false, flipped to true by the toggle, and
  // written back as 0.
  for (const char* key : {kMutedSfxKey, kMutedMusicKey}) {
    if (!Engine::PlayerPrefs::HasKey(key)) Engine::PlayerPrefs::SetInt(key, 0);
  }
  // Read as "muted", then flipped once each: a stored 1 leaves the sound on, a stored 0
  // leaves it muted, and the icons and volumes follow.
  mutedSfx = Engine::PlayerPrefs::GetInt(kMutedSfxKey) != 0;
  mutedMusic = Engine::PlayerPrefs::GetInt(kMutedMusicKey) != 0;
  // With 1 stored for music, the field is read as true, the toggle makes it false, sets the volume
  // to 0.7 and writes 1 back, so starting the game leaves the stored choice unchanged.
  ToggleMuteMusic();
  ToggleMuteSFX();
}

void AudioManager::ToggleMuteMusic() {
  mutedMusic = !mutedMusic;
  if (Engine::GameObject* icon = muteIconMusic.Get()) icon->SetActive(mutedMusic);
  if (Engine::AudioSource* music = backgroundMusic.Get()) music->SetVolume(mutedMusic ? 0.0f : kMusicVolume);
  Engine::PlayerPrefs::SetInt(kMutedMusicKey, mutedMusic ? 0 : 1);
  // Raised last, so handlers find the new field and preference in place.
  MuteChanged.Raise();
}

void AudioManager::ToggleMuteSFX() {
  mutedSfx = !mutedSfx;
  if (Engine::GameObject* icon = muteIconSfx.Get()) icon->SetActive(mutedSfx);
  // The ambient source follows the effects switch, not the music one.
  if (Engine::AudioSource* ambient = backgroundAudio.Get()) ambient->SetVolume(mutedSfx ? 0.0f : kAmbientVolume);
  Engine::PlayerPrefs::SetInt(kMutedSfxKey, mutedSfx ? 0 : 1);
  MuteChanged.Raise();
}

void AudioManager::PlayEffect(const Engine::AudioClip& clip) {
  // Tested as an effect begins; the toggle leaves audioSource alone, so a clip already playing is
  // not cut.
  if (mutedSfx) return;
  if (Engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

void AudioManager::PlayButtonClick() { PlayEffect(buttonClick); }
void AudioManager::PlayBackButtonClick() { PlayEffect(backButtonClick); }
void AudioManager::PlaySuccessNoise() { PlayEffect(successNoise); }
void AudioManager::PlayFailureNoise() { PlayEffect(failureNoise); }
void AudioManager::PlayPlayerDamageNoise() { PlayEffect(playerDamageNoise); }
void AudioManager::PlaySpiderShotNoise() { PlayEffect(spiderShotNoise); }

void AudioManager::PlayBugDamageSounds() {
  // An empty list has no index to draw. The pick below relies on Range leaving out its upper end:
  // three clips must give 0, 1 or 2.
  if (mutedSfx || bugDamageSounds.empty()) return;
  PlayEffect(bugDamageSounds[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(bugDamageSounds.size())))]);
}
