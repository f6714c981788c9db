#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace Synth {

/// Reads the fields of a recipe's JSON objects, collecting every mistake with its file and
/// field rather than stopping at the first, in the same wording as the game's content files.
class FieldReader {
 public:
  /// The numbers a field takes: from `low` to `high`, either end open or closed.
  struct Range {
    double low = 0.0, high = INFINITY;
    bool lowOpen = false, highOpen = false;
    bool Holds(double v) const { return (lowOpen ? v > low : v >= low) && (highOpen ? v < high : v <= high); }
    std::string Describe() const;
  };

  FieldReader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

  void Error(const std::string& field, const std::string& text);
  void Expected(const std::string& field, const std::string& expected, const Engine::Json& got);

  /// A number within `range`; `fallback` when the key is absent (required fields pass nothing).
  std::optional<double> Number(const Engine::Json& object, const std::string& prefix, const char* key,
                               const Range& range, std::optional<double> fallback);
  /// A whole number from `low` to `high`; `fallback` when the key is absent.
  std::optional<long long> Whole(const Engine::Json& object, const std::string& prefix, const char* key,
                                 long long low, long long high, std::optional<long long> fallback);

  template <class T, std::size_t N>
  std::optional<T> OneOf(const Engine::Json& object, const std::string& prefix, const char* key,
                         const std::array<std::pair<std::string_view, T>, N>& names, std::optional<T> fallback) {
    const std::string field = prefix + key;
    const auto it = object.find(key);
    if (it == object.end()) {
      if (!fallback) Error(field, "missing");
      return fallback;
    }
    if (it->is_string()) {
      for (const auto& [name, value] : names)
        if (name == it->template get<std::string>()) return value;
    }
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Expected(field, "one of " + list, *it);
    return std::nullopt;
  }

  /// A misspelt key would silently leave its setting at the default: name it instead.
  void OnlyKeys(const Engine::Json& object, const std::string& prefix, const std::vector<std::string_view>& keys,
                const char* what);

 private:
  const std::string& file_;
  std::vector<std::string>& errors_;
};

/// "0.25 s", for error lines about lengths.
std::string Seconds(double s);

}  // namespace Synth
