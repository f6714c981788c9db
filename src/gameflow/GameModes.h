#pragma once

#include <cstdint>

#include "platform/core/reflection/FieldCodec.h"

/// What the player is doing: in the menus, playing the authored levels, or the endless mode.
enum class GameModes : std::int32_t {
  None = 0,
  levels = 1,
  Infinite = 2,
};

namespace Engine {
template <>
struct FieldCodec<GameModes> : EnumCodecBase<GameModes, FieldCodec<GameModes>> {
  static constexpr std::pair<GameModes, std::string_view> names[] = {
      {GameModes::None, "None"}, {GameModes::levels, "levels"}, {GameModes::Infinite, "Infinite"}};
};
}  // namespace Engine
