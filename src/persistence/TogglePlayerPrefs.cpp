/*
 * Keeps a Toggle and one integer preference in step. Awake finds the switch, each OnEnable sets it
 * from the stored value or the system's choice, and Store writes the player's later changes back.
 */
#include "persistence/TogglePlayerPrefs.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SystemPreferences.h"
#include "platform/ui/Toggle.h"

namespace Engine {
// Has to stand before Describe, which needs this codec for systemDefault.
template <>
struct FieldCodec<TogglePlayerPrefs::SystemDefault>
    : EnumCodecBase<TogglePlayerPrefs::SystemDefault, FieldCodec<TogglePlayerPrefs::SystemDefault>> {
  static constexpr std::pair<TogglePlayerPrefs::SystemDefault, std::string_view> names[] = {
      {TogglePlayerPrefs::SystemDefault::None, "None"}, {TogglePlayerPrefs::SystemDefault::ReduceMotion, "ReduceMotion"}};
};
}  // namespace Engine

void TogglePlayerPrefs::Describe(Engine::Fields& fields) {
  fields("playerPrefsKey", playerPrefsKey)("systemDefault", systemDefault);
}

void TogglePlayerPrefs::Awake() {
  if (auto* t = gameObject().GetComponent<Engine::Toggle>()) toggle = t->handleAs<Engine::Toggle>();
}

void TogglePlayerPrefs::OnEnable() {
  Engine::Toggle* t = toggle.Get();
  if (!t) return;
  ListenWhileEnabled(t->onValueChanged, &TogglePlayerPrefs::Store);
  if (Engine::PlayerPrefs::HasKey(playerPrefsKey)) {
    // Any positive number counts as on. The quiet setter matters because Store is already
    // listening: a system default shown with a notification would be stored, and the switch would
    // stop following the desktop.
    t->SetIsOnWithoutNotify(Engine::PlayerPrefs::GetInt(playerPrefsKey) > 0);
  } else if (systemDefault == SystemDefault::ReduceMotion) {
    t->SetIsOnWithoutNotify(Engine::SystemPreferences::ReduceMotion());
  }
}

void TogglePlayerPrefs::Store(bool on) { Engine::PlayerPrefs::SetInt(playerPrefsKey, on ? 1 : 0); }
