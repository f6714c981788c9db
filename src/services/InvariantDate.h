#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/reflection/FieldCodec.h"

/// A calendar day.
struct CalendarDate {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31

  auto operator<=>(const CalendarDate&) const = default;
};

/// A date setting written day/month/year ("15/02/2021": "d/M/yyyy", the day and month with
/// or without a leading zero, a four-digit year), read the same way whatever language the
/// player's machine speaks: the gift windows and the terms' date. A text that is not such a
/// date, or names no real day (30/02/2021), is an error of the content naming the field, and
/// the setting keeps its default; one with no date at all (`date` empty) turns off what
/// depends on it.
struct InvariantDate {
  std::string text;
  std::optional<CalendarDate> date;

  InvariantDate() = default;
  explicit InvariantDate(std::string_view written) : text(written), date(Parse(written)) {}

  /// The day in "d/M/yyyy", or nothing.
  static std::optional<CalendarDate> Parse(std::string_view text);
  static constexpr std::string_view kForm = "a date in the form d/M/yyyy, like 15/02/2021";
};

/// Whether the day exists (29 February only in leap years).
bool IsRealDay(int year, int month, int day);

namespace Engine {
template <>
struct FieldCodec<InvariantDate> {
  static bool Load(const Json& j, InvariantDate& v, const FieldScope& s) {
    if (!j.is_string()) return s.Fail(std::string(InvariantDate::kForm), j);
    InvariantDate read(j.get_ref<const std::string&>());
    if (!read.date) return s.Fail(std::string(InvariantDate::kForm), j);
    v = std::move(read);
    return true;
  }
  static Json Dump(const InvariantDate& v) { return v.text; }
};
}  // namespace Engine
