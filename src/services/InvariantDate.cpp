/*
 * Reads day/month/year text strictly from left to right: one cursor moves through the three
 * numbers and the two slashes, and the day is accepted only if it exists in the calendar. Any
 * mismatch gives nothing rather than a partial date.
 */
#include "services/InvariantDate.h"

#include <cctype>

namespace {

/// 1 to `maxDigits` decimal digits at `at`, moving past them.
std::optional<int> Number(std::string_view text, std::size_t& at, std::size_t minDigits, std::size_t maxDigits) {
  std::size_t digits = 0;
  int value = 0;
  while (at < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++digits;
  }
  if (digits < minDigits) return std::nullopt;
  return value;
}

}  // namespace

bool IsRealDay(int year, int month, int day) {
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be checked here, since it indexes the table. February has 28 days in
  // 1900 and 29 in 2000.
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

std::optional<CalendarDate> InvariantDate::Parse(std::string_view text) {
  std::size_t at = 0;
  const auto day = Number(text, at, 1, 2);
  if (!day || at >= text.size() || text[at++] != '/') return std::nullopt;
  const auto month = Number(text, at, 1, 2);
  if (!month || at >= text.size() || text[at++] != '/') return std::nullopt;
  const auto year = Number(text, at, 4, 4);
  // The whole text must be used up, so 15/02/20211 or a trailing space gives nothing.
  if (!year || at != text.size()) return std::nullopt;
  if (!IsRealDay(*year, *month, *day)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}
