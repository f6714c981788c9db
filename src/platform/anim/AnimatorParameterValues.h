#pragma once

#include <cstddef>
#include <vector>

#include "platform/anim/AnimatorCondition.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/core/Json.h"

namespace Engine {

/// The current values of one animator's parameters, in its controller's order, and the
/// tests of its transitions' conditions against them. Indices come from the controller
/// (AnimatorController::FindParameter, AnimatorCondition::parameterIndex); an index past the
/// end reads as false or zero and is never written.
class AnimatorParameterValues {
 public:
  /// Every parameter back to its default.
  void Reset(const std::vector<AnimatorParameter>& parameters);
  std::size_t size() const { return values_.size(); }
  AnimatorParameterType type(std::size_t i) const;

  /// Bools and triggers (whether a trigger is set).
  bool GetBool(std::size_t i) const { return i < values_.size() && values_[i].flag; }
  int GetInt(std::size_t i) const { return i < values_.size() ? values_[i].whole : 0; }
  float GetFloat(std::size_t i) const { return i < values_.size() ? values_[i].number : 0.0f; }
  void SetBool(std::size_t i, bool value);
  void SetInt(std::size_t i, int value);
  void SetFloat(std::size_t i, float value);

  /// Whether the condition holds now; false for one whose parameter is unknown.
  bool Holds(const AnimatorCondition& condition) const;
  /// Clears every trigger the conditions test: a fired transition uses its triggers up.
  void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);

  /// {"name": value, ...} in the controller's order; triggers as true or false.
  Json Dump(const std::vector<AnimatorParameter>& parameters) const;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool flag = false;
    int whole = 0;
    float number = 0.0f;
  };
  std::vector<Value> values_;
};

}  // namespace Engine
