/*
 * Looks up settings in a recipe's JSON objects, checks type and range, and adds a line to the
 * caller's error list for each fault. Reading goes on after a fault, so one pass can report
 * several. An empty result means that an error was recorded, whether the key was missing or its
 * value bad.
 */
#include "synth/FieldReader.h"

#include <sstream>

namespace Synth {

std::string Seconds(double s) {
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

std::string FieldReader::Range::Describe() const {
  std::ostringstream out;
  // The wording follows the open ends: 0 to 30 closed gives "a number from 0 to 30", an open 0
  // with a closed 1 gives "a number above 0 and at most 1", and an infinite top is left out.
  out << "a number " << (lowOpen ? "above " : "from ") << low;
  if (std::isfinite(high)) out << (highOpen ? " and below " : lowOpen ? " and at most " : " to ") << high;
  return out.str();
}

void FieldReader::Error(const std::string& field, const std::string& text) {
  std::string line = file_ + ": ";
  // An empty field name gives an error about the file as a whole.
  if (!field.empty()) line += "field \"" + field + "\": ";
  errors_.push_back(line + text);
}

void FieldReader::Expected(const std::string& field, const std::string& expected, const Engine::Json& got) {
  Error(field, "expected " + expected + ", got " + Engine::DescribeJson(got));
}

std::optional<double> FieldReader::Number(const Engine::Json& object, const std::string& prefix, const char* key,
                                          const Range& range, std::optional<double> fallback) {
  const std::string field = prefix + key;
  const auto it = object.find(key);
  if (it == object.end()) {
    if (!fallback) Error(field, "missing");
    // The fallback is returned as it is, without a range check.
    return fallback;
  }
  if (it->is_number()) {
    const double v = it->get<double>();
    if (range.Holds(v)) return v;
  }
  // Reached by a wrong type and by a number out of range alike. The fallback does not stand in for
  // a bad value.
  Expected(field, range.Describe(), *it);
  return std::nullopt;
}

std::optional<long long> FieldReader::Whole(const Engine::Json& object, const std::string& prefix, const char* key,
                                            long long low, long long high, std::optional<long long> fallback) {
  const std::string field = prefix + key;
  const auto it = object.find(key);
  if (it == object.end()) {
    if (!fallback) Error(field, "missing");
    return fallback;
  }
  // This asks how the number is stored, so 2.0 is refused as well as 2.5.
  if (it->is_number_integer()) {
    const long long v = it->get<long long>();
    if (v >= low && v <= high) return v;
  }
  Expected(field, "a whole number from " + std::to_string(low) + " to " + std::to_string(high), *it);
  return std::nullopt;
}

void FieldReader::OnlyKeys(const Engine::Json& object, const std::string& prefix,
                           const std::vector<std::string_view>& keys, const char* what) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    std::string list;
    for (const auto k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    Error(prefix + key, std::string("not a setting of ") + what + " (those are " + list + ")");
  }
}

}  // namespace Synth
