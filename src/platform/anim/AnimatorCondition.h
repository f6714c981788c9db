#pragma once

#include <string>

#include "platform/anim/AnimatorConditionMode.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

/// One test of a transition: a parameter by name, how it is tested and, for comparisons,
/// what against:
///   {"parameter": "hp", "mode": "Less", "threshold": 1}
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  /// What Greater, Less, Equals and NotEqual compare with; a whole number for an Int.
  float threshold = 0.0f;

  /// The parameter's place in the controller's list, found when the controller loads; -1
  /// while unknown (the transition then never fires).
  int parameterIndex = -1;

  void Describe(Fields& fields) {
    fields.Required("parameter", parameter).Required("mode", mode)("threshold", threshold);
  }
};

}  // namespace Engine
