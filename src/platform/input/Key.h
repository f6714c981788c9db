#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// The keys the game reads. Only one: a press used for testing on a desktop.
enum class Key {
  Space,
};

/// The key's name as records and scripts write it.
constexpr std::string_view KeyName(Key key) {
  switch (key) {
    case Key::Space: return "Space";
  }
  return "Space";
}

/// The key of that name, or none.
constexpr std::optional<Key> ParseKey(std::string_view name) {
  if (name == KeyName(Key::Space)) return Key::Space;
  return std::nullopt;
}

}  // namespace Engine
