#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

/// One state machine of a controller; every layer plays one state at a time, on its own:
///   {"name": "Base", "defaultState": "Walk", "states": [...], "anyStateTransitions": [...]}
/// Any-state transitions may leave whichever state is playing, and are tried before the
/// playing state's own.
struct AnimatorControllerLayer {
  std::string name;
  /// The state played first; the first listed when not given.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  /// The default state's place in states, found when the controller loads.
  int defaultIndex = 0;

  /// The place of the state of that name in states, or -1.
  int FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
  }

  void Describe(Fields& fields) {
    fields.Required("name", name)("defaultState", defaultState).Required("states", states);
    fields("anyStateTransitions", anyStateTransitions);
  }
};

}  // namespace Engine
