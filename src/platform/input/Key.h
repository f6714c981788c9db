#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

/// The keys the game reads: the desktop's conventions for a game held in a window (Escape
/// goes back or pauses, P pauses) and Space, a press used for testing.
enum class Key {
  Space,
  Escape,
  P,
};

/// Every key with the name records and scripts write it by.
inline constexpr std::array<std::pair<Key, std::string_view>, 3> kKeyNames{{
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
    {Key::P, "P"},
}};

/// The key's name as records and scripts write it.
constexpr std::string_view KeyName(Key key) {
  for (const auto& [k, name] : kKeyNames) {
    if (k == key) return name;
  }
  return "Space";
}

/// The key of that name, or none.
constexpr std::optional<Key> ParseKey(std::string_view name) {
  for (const auto& [k, n] : kKeyNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace Engine
