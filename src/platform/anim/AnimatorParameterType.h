#pragma once

#include <string_view>
#include <utility>

#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// What kind of value an animator parameter holds. A trigger is a bool that a transition
/// testing it clears again when it fires.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct FieldCodec<AnimatorParameterType> : EnumCodecBase<AnimatorParameterType, FieldCodec<AnimatorParameterType>> {
  static constexpr std::pair<AnimatorParameterType, std::string_view> names[] = {
      {AnimatorParameterType::Float, "Float"},
      {AnimatorParameterType::Int, "Int"},
      {AnimatorParameterType::Bool, "Bool"},
      {AnimatorParameterType::Trigger, "Trigger"},
  };
};

}  // namespace Engine
