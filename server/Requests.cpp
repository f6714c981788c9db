/*
 * Reads request bodies and checks them field by field, throwing a Refusal with status 400 at the
 * first thing wrong. Object comes first: it parses the text and makes sure of an object with no
 * unlisted fields. Name, Text, Integer and Identifier then each take one field from that object,
 * through Field or StringOf, and return a copy of its value.
 */
#include "Requests.h"

#include <algorithm>

namespace Requests {
namespace {

using nlohmann::json;

// Since this does not return, the checks that call it need no return of their own: Field can go on
// to use its iterator.
[[noreturn]] void Refuse(std::string reason) { throw Refusal{400, std::move(reason)}; }

std::string Quoted(std::string_view field) { return "\"" + std::string(field) + "\""; }

// The reference points into body, so it is good only while body lives and is unchanged.
const json& Field(const json& body, const char* field) {
  const auto it = body.find(field);
  if (it == body.end()) Refuse("the field " + Quoted(field) + " is missing");
  return *it;
}

const char* TypeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    // The parser stores 1.0 and 1e3 as floating point too, and also whole numbers too long for 64
    // bits, so these get this wording as well.
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

const std::string& StringOf(const json& body, const char* field) {
  const json& value = Field(body, field);
  if (!value.is_string()) Refuse("the field " + Quoted(field) + " is " + TypeName(value) + ", not a string");
  return value.get_ref<const std::string&>();
}

}  // namespace

json Object(std::string_view text, std::initializer_list<std::string_view> fields) {
  // Nesting is counted as the parser goes, so a body of a million brackets is refused before
  // anything walks it.
  bool tooDeep = false;
  const json::parser_callback_t depthCheck = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  json body = json::parse(text.begin(), text.end(), depthCheck, /*allow_exceptions=*/false);
  // This test has to come before the next one: a callback that returns false also leaves the body
  // discarded, and the reason would then be "not JSON".
  if (tooDeep) Refuse("the body is nested more than " + std::to_string(kMaxDepth) + " deep");
  if (body.is_discarded()) Refuse("the body is not JSON");
  if (!body.is_object()) Refuse(std::string("the body is ") + TypeName(body) + ", not an object");
  for (const auto& [key, value] : body.items()) {
    // Only extra fields are refused here. A listed field that is absent is noticed when its reader
    // asks for it.
    if (std::find(fields.begin(), fields.end(), key) == fields.end()) Refuse("unknown field " + Quoted(key));
  }
  return body;
}

std::string Name(const json& body, const char* field, NameKind kind) {
  const std::string& name = StringOf(body, field);
  // The limit counts bytes, not letters: "é" takes two in UTF-8, so 50 of them fill a name.
  if (name.empty() || name.size() > kMaxNameBytes)
    Refuse("the field " + Quoted(field) + " is a name of 1 to " + std::to_string(kMaxNameBytes) + " bytes");
  // The parser has already refused text that is not UTF-8.
  for (const unsigned char c : name) {
    // As unsigned char, the bytes of a multi-byte letter are 0x80 and above. As a signed char they
    // would be negative and pass for control characters.
    if (c < 0x20 || c == 0x7f) Refuse("the field " + Quoted(field) + " holds a control character");
  }
  if (kind != NameKind::Player) {
    // Dots are refused only when they are the whole name, so "a..b" is fine.
    const bool pathLike = name.find_first_of("/\\") != std::string::npos || name == "." || name == "..";
    if (pathLike) Refuse("the field " + Quoted(field) + " holds a path character ('/', '\\', \".\" or \"..\")");
  }
  return name;
}

std::string Text(const json& body, const char* field, std::size_t maxBytes) {
  const std::string& text = StringOf(body, field);
  // An empty string passes; only the length is limited.
  if (text.size() > maxBytes)
    Refuse("the field " + Quoted(field) + " is longer than " + std::to_string(maxBytes) + " bytes");
  return text;
}

std::int64_t Integer(const json& body, const char* field, std::int64_t lo, std::int64_t hi,
                     std::optional<std::int64_t> fallback) {
  // The fallback is returned without a range check. A field that is present but null does not
  // count as absent: it is refused further down.
  if (fallback && !body.contains(field)) return *fallback;
  const json& value = Field(body, field);
  const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(hi)) Refuse("the field " + Quoted(field) + " is not " + range);
    return static_cast<std::int64_t>(n);
  }
  if (!value.is_number_integer())
    Refuse("the field " + Quoted(field) + " is " + TypeName(value) + ", not a whole number");
  const auto n = value.get<std::int64_t>();
  if (n < lo || n > hi) Refuse("the field " + Quoted(field) + " is not " + range);
  return n;
}

std::string Identifier(const json& body, const char* field) {
  const std::string& id = StringOf(body, field);
  // The ranges are spelled out rather than left to isalnum, whose answer can depend on the locale.
  const bool ok = id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
                  });
  if (!ok) Refuse("the field " + Quoted(field) + " is not 8 to 64 letters, digits, '-' or '_'");
  return id;
}

}  // namespace Requests
