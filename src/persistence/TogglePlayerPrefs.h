#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace Engine {
class Toggle;
}

/// Binds an on/off switch of the settings screen to a whole number in the preferences: on
/// is 1, off is 0. A stored value sets the switch when it is shown (quietly, without
/// counting as a change); with nothing stored the switch keeps its state from the scene, or
/// shows the desktop's own choice when it follows one (`systemDefault`).
class TogglePlayerPrefs : public Engine::Component {
  ENGINE_TYPE_NAME(TogglePlayerPrefs)

 public:
  /// A choice of the desktop's that the switch follows until the player sets it.
  enum class SystemDefault { None, ReduceMotion };

  std::string playerPrefsKey;            // setting
  SystemDefault systemDefault = SystemDefault::None;  // setting
  Engine::Handle<Engine::Toggle> toggle;  // the switch on the same object

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Store(bool on);
};
