#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {
class GameObject;
}

/// Says why a loop failed, to a player still learning: when a stroke in one of the first
/// levels comes back near its start without crossing itself, "Cross your line to close the
/// loop" shows for a few seconds. Twice at most, ever (counted in the preferences as
/// "loopHintShown"). It sits on the in-game interface.
class LoopHint : public Engine::Component {
  ENGINE_TYPE_NAME(LoopHint)

 public:
  // Settings.
  Engine::Handle<Engine::GameObject> hint;
  /// Levels (from the first) in which the hint is given.
  int firstLevels = 3;
  /// How often it is given at most.
  int timesShown = 2;
  /// Seconds it stays, in real time.
  float seconds = 3.0f;

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNearMiss();
  Engine::Routine HideLater();

  Engine::RoutineHandle hiding_;
};
