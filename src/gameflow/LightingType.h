#pragma once

#include "platform/core/reflection/FieldCodec.h"

/// The lighting mood of a level, which light set-up the scene switches on.
enum class LightingType {
  Day = 0,
  Night = 1,
  Evening = 2,
  Morning = 3,
};

namespace Engine {
template <>
struct FieldCodec<LightingType> : EnumCodecBase<LightingType, FieldCodec<LightingType>> {
  static constexpr std::pair<LightingType, std::string_view> names[] = {{LightingType::Day, "Day"},
                                                                        {LightingType::Night, "Night"},
                                                                        {LightingType::Evening, "Evening"},
                                                                        {LightingType::Morning, "Morning"}};
};
}  // namespace Engine
