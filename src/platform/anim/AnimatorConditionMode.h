#pragma once

#include <string_view>
#include <utility>

#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// How a transition's condition tests its parameter. If and IfNot suit bools and triggers;
/// Greater and Less compare ints and floats with the condition's threshold; Equals and
/// NotEqual compare ints only (floats are never exactly equal after arithmetic).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct FieldCodec<AnimatorConditionMode> : EnumCodecBase<AnimatorConditionMode, FieldCodec<AnimatorConditionMode>> {
  static constexpr std::pair<AnimatorConditionMode, std::string_view> names[] = {
      {AnimatorConditionMode::If, "If"},
      {AnimatorConditionMode::IfNot, "IfNot"},
      {AnimatorConditionMode::Greater, "Greater"},
      {AnimatorConditionMode::Less, "Less"},
      {AnimatorConditionMode::Equals, "Equals"},
      {AnimatorConditionMode::NotEqual, "NotEqual"},
  };
};

}  // namespace Engine
