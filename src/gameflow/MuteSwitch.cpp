#include "gameflow/MuteSwitch.h"

#include "gameflow/AudioManager.h"
#include "gameflow/MusicManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
template <>
struct FieldCodec<MuteSwitch::Sound> : EnumCodecBase<MuteSwitch::Sound, FieldCodec<MuteSwitch::Sound>> {
  static constexpr std::pair<MuteSwitch::Sound, std::string_view> names[] = {{MuteSwitch::Sound::Effects, "Effects"},
                                                                              {MuteSwitch::Sound::Music, "Music"}};
};
}  // namespace Engine

void MuteSwitch::Describe(Engine::Fields& fields) {
  fields("sound", sound)("offIcon", offIcon);
  fields.Operation("Toggle", &MuteSwitch::Toggle);
}

void MuteSwitch::OnEnable() {
  ListenWhileEnabled(AudioManager::MuteChanged, &MuteSwitch::ShowState);
  ShowState();
}

void MuteSwitch::ShowState() {
  const AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const bool muted = sound == Sound::Effects ? audio->mutedSfx : audio->mutedMusic;
  if (Engine::GameObject* icon = offIcon.Get()) icon->SetActive(muted);
}

void MuteSwitch::Toggle() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (sound == Sound::Effects) {
    audio->ToggleMuteSFX();
    // The click of the tap that turned the effects on, heard at once.
    audio->PlayButtonClick();
    return;
  }
  audio->PlayButtonClick();  // heard when the effects are on
  audio->ToggleMuteMusic();
  if (audio->mutedMusic) return;
  // The music comes in at once: it plays on muted all along, and where it does not (between
  // two pieces, or never started) it starts now.
  if (Engine::AudioSource* music = audio->backgroundMusic.Get()) {
    if (auto* shuffle = music->gameObject().GetComponent<MusicManager>()) shuffle->PlayNow();
  }
}
