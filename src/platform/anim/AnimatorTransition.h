#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

/// A way out of a state (or out of any state) into another one of the same layer:
///   {"to": "Walk", "conditions": [...], "hasExitTime": true, "exitTime": 1.0}
/// It fires when every condition holds and, with hasExitTime, once the state's normalized
/// time has reached exitTime. A transition without conditions must have an exit time.
struct AnimatorTransition {
  /// The most plays of a state an exit time may wait for.
  static constexpr float kLongestExitTime = 10000.0f;

  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  /// In plays of the current state's frames: 1 is the end of the first play, 2 of the second.
  float exitTime = 1.0f;
  /// Any-state transitions only: whether it may fire into the state already playing (which
  /// then starts again from its first frame).
  bool canTransitionToSelf = false;

  /// The target state's place in its layer and whether every condition could be resolved,
  /// both found when the controller loads; a transition that is not usable never fires.
  int target = -1;
  bool usable = false;

  void Describe(Fields& fields) {
    fields.Required("to", to)("conditions", conditions)("hasExitTime", hasExitTime);
    fields("exitTime", exitTime, Range<float>{0.0f, kLongestExitTime})("canTransitionToSelf", canTransitionToSelf);
  }
};

}  // namespace Engine
