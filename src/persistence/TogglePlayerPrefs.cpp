#include "persistence/TogglePlayerPrefs.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Toggle.h"

void TogglePlayerPrefs::Describe(Engine::Fields& fields) { fields("playerPrefsKey", playerPrefsKey); }

void TogglePlayerPrefs::Awake() {
  if (auto* t = gameObject().GetComponent<Engine::Toggle>()) toggle = t->handleAs<Engine::Toggle>();
}

void TogglePlayerPrefs::OnEnable() {
  Engine::Toggle* t = toggle.Get();
  if (!t) return;
  ListenWhileEnabled(t->onValueChanged, &TogglePlayerPrefs::Store);
  if (Engine::PlayerPrefs::HasKey(playerPrefsKey)) t->SetIsOnWithoutNotify(Engine::PlayerPrefs::GetInt(playerPrefsKey) > 0);
}

void TogglePlayerPrefs::Store(bool on) { Engine::PlayerPrefs::SetInt(playerPrefsKey, on ? 1 : 0); }
