/*
 * Keeps one animator's live parameter values in slots that are addressed by index. Reset makes the
 * slots, so it has to run before the setters have anything to write to. Holds then tests a
 * transition's conditions against them, and ConsumeTriggers clears the triggers those conditions
 * name. A slot has room for a flag, an int and a float, and its type says which of them counts.
 */
#include "platform/anim/AnimatorParameterValues.h"

namespace Engine {

void AnimatorParameterValues::Reset(const std::vector<AnimatorParameter>& parameters) {
  values_.clear();
  values_.reserve(parameters.size());
  // Slots follow the controller's order, because a condition finds its value by parameterIndex
  // alone.
  for (const auto& p : parameters) values_.push_back({p.type, p.defaultBool, p.defaultInt, p.defaultFloat});
}

AnimatorParameterType AnimatorParameterValues::type(std::size_t i) const {
  return i < values_.size() ? values_[i].type : AnimatorParameterType::Bool;
}

void AnimatorParameterValues::SetBool(std::size_t i, bool value) {
  if (i < values_.size()) values_[i].flag = value;
}

void AnimatorParameterValues::SetInt(std::size_t i, int value) {
  if (i < values_.size()) values_[i].whole = value;
}

void AnimatorParameterValues::SetFloat(std::size_t i, float value) {
  if (i < values_.size()) values_[i].number = value;
}

bool AnimatorParameterValues::Holds(const AnimatorCondition& condition) const {
  // The sign is tested before the cast: -1 as a size_t would be a huge number.
  if (condition.parameterIndex < 0 || static_cast<std::size_t>(condition.parameterIndex) >= values_.size())
    return false;
  const Value& v = values_[static_cast<std::size_t>(condition.parameterIndex)];
  const float threshold = condition.threshold;
  // Ints compare as ints: a whole-number threshold (the controller checks it is one) is
  // exact as a float up to 2^24, far beyond any hit-point count.
  const bool isInt = v.type == AnimatorParameterType::Int;
  const float value = isInt ? static_cast<float>(v.whole) : v.number;
  switch (condition.mode) {
    case AnimatorConditionMode::If: return v.flag;
    case AnimatorConditionMode::IfNot: return !v.flag;
    case AnimatorConditionMode::Greater: return value > threshold;
    case AnimatorConditionMode::Less: return value < threshold;
    case AnimatorConditionMode::Equals: return isInt && v.whole == static_cast<int>(threshold);
    // Not the opposite of Equals: for a Float, Bool or Trigger both are false. An Int of 3 against
    // threshold 3 passes Equals and fails this.
    case AnimatorConditionMode::NotEqual: return isInt && v.whole != static_cast<int>(threshold);
  }
  return false;
}

void AnimatorParameterValues::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
  for (const auto& c : conditions) {
    if (c.parameterIndex < 0 || static_cast<std::size_t>(c.parameterIndex) >= values_.size()) continue;
    Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
    // A Bool tested by the same transition keeps its value.
    if (v.type == AnimatorParameterType::Trigger) v.flag = false;
  }
}

Json AnimatorParameterValues::Dump(const std::vector<AnimatorParameter>& parameters) const {
  Json out = Json::object();
  // Stops at the shorter list, so a mismatched one is never read past its end.
  for (std::size_t i = 0; i < values_.size() && i < parameters.size(); ++i) {
    const Value& v = values_[i];
    switch (v.type) {
      case AnimatorParameterType::Float: out[parameters[i].name] = FieldCodec<float>::Dump(v.number); break;
      case AnimatorParameterType::Int: out[parameters[i].name] = v.whole; break;
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: out[parameters[i].name] = v.flag; break;
    }
  }
  return out;
}

}  // namespace Engine
