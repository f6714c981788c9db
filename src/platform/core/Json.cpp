/*
 * Wraps nlohmann's parser and writer so that bad text comes back as a message and not as an
 * exception. ParseJson first scans the raw text for its nesting depth, and only text within the
 * limit reaches the recursive work. DescribeJson and the parse errors supply wording for reports,
 * and DumpJson does the writing for both object types.
 */
#include "platform/core/Json.h"

#include <exception>

namespace Engine {
namespace {

/// How deep the text nests, counted before parsing so that nothing recursive ever sees a
/// document too deep for it; stops counting once past the limit.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Only a new deepest level is compared with the limit: "[[],[]]" reaches 2, and the 65th
      // open bracket ends the scan.
      if (++depth > deepest && (deepest = depth) > kMaxJsonDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "nothing";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    // Dumping the string adds its quotes and escapes, so control characters cannot break up the
    // error line.
    case Json::value_t::string: return "the string " + DumpJson(value);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + DumpJson(value);
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return DumpJson(value);
  }
}

template <class J>
std::optional<J> ParseJson(std::string_view text, std::string& error) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    error = "nests lists and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    // On success `error` is left as the caller passed it.
    return J::parse(text);
  } catch (const typename J::parse_error& e) {
    // nlohmann's message names the byte offset and what it found there.
    std::string what = e.what();
    // Drops the bracketed exception id in front of the message, leaving text from "parse error"
    // on.
    if (const auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
    error = "is not valid JSON: " + what;
  } catch (const typename J::out_of_range& e) {
    // A number such as 1e400 that no double can hold.
    std::string what = e.what();
    // Skips the bracketed id, its "]" and the space after it.
    if (const auto pos = what.find(']'); pos != std::string::npos) what = what.substr(pos + 2);
    error = "is not valid JSON: " + what;
  } catch (const std::exception& e) {
    error = std::string("could not be read as JSON: ") + e.what();
  }
  return std::nullopt;
}

// The template's body is in this source file, so each J that callers use needs an instantiation
// here, or it will not link.
template std::optional<Json> ParseJson<Json>(std::string_view, std::string&);
template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, std::string&);

std::string DumpJson(const Json& value, int indent) {
  // The default error handler throws on invalid UTF-8; `replace` writes U+FFFD instead.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
