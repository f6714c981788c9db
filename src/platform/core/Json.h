#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

/// JSON as the game reads and writes it: keys keep their declaration order.
using Json = nlohmann::ordered_json;

/// The deepest nesting of lists and objects in any JSON the game reads. No authored file
/// comes near it; a document deeper than this is refused before anything walks it, so a
/// hostile file can never run the reader out of stack.
inline constexpr int kMaxJsonDepth = 64;

/// A short description of a JSON value for error lines ("the string \"three\"", "nothing").
std::string DescribeJson(const Json& value);

/// Parses JSON text. Never throws: on any failure (bad syntax, a number no double holds,
/// nesting deeper than kMaxJsonDepth) it returns nothing and `error` says what was wrong,
/// in words that follow a file name ("is not valid JSON: ..."). J is Json, or
/// nlohmann::json for a store of many keys looked up by name, whose objects are sorted
/// maps (reading ordered objects costs time quadratic in their number of keys).
template <class J = Json>
std::optional<J> ParseJson(std::string_view text, std::string& error);

/// JSON text of a value, never throwing: text that is not UTF-8 (a name cut off
/// mid-character) is written with the bad bytes replaced. indent < 0 is one line.
std::string DumpJson(const Json& value, int indent = -1);
std::string DumpJson(const nlohmann::json& value, int indent = -1);

}  // namespace Engine
