/*
 * Converts 100-ns UTC moments to and from text, file times and Unix milliseconds, breaks them down
 * into local time, and chooses where the present moment comes from. UtcNow asks the current
 * world's WorldClock, which follows the system clock until FixStart pins a start, then adds the
 * real time the world has run since. The local conversions refresh the process's time zone on each
 * call.
 */
#include "platform/clock/Clock.h"

#include <time.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/core/World.h"

namespace Engine {
namespace {

using std::chrono::floor;
using std::chrono::seconds;

// 1601-01-01 to 1970-01-01 in 100-ns ticks.
constexpr ClockTicks kFileTimeToUnix{Clock::kUnixEpochFileTime};

/// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, int digits) {
  // On failure `at` stays where it was, since it moves only after every digit has been read.
  if (at + static_cast<std::size_t>(digits) > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[at + static_cast<std::size_t>(i)];
    // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += static_cast<std::size_t>(digits);
  return value;
}

bool Take(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

WorldClock::WorldClock(World& world) : world_(world) {}

ClockTime WorldClock::Now() const {
  if (!fixedStart_) return Clock::At(std::chrono::system_clock::now());
  const std::chrono::duration<double> since(world_.time().realTime - realTimeAtFix_);
  return *fixedStart_ + std::chrono::round<ClockTicks>(since);
}

void WorldClock::FixStart(ClockTime start) {
  fixedStart_ = start;
  // Time already run must not count: a start fixed at 12.5 s reads start + 2.5 s when the world
  // reaches 15.0 s.
  realTimeAtFix_ = world_.time().realTime;
}

// realTimeAtFix_ can keep its old value, as it is read only while a start is fixed.
void WorldClock::Unfix() { fixedStart_.reset(); }

ClockTime Clock::UtcNow() {
  if (World* world = World::TryCurrent()) return world->Service<WorldClock>().Now();
  return At(std::chrono::system_clock::now());
}

LocalTime Clock::ToLocal(ClockTime utc) {
  // localtime_r need not look at TZ again; tzset makes a change of zone count at once.
  ::tzset();
  // Rounds down rather than toward zero, so half a second before 1970 becomes second -1, not 0.
  const std::time_t secs = static_cast<std::time_t>(floor<seconds>(utc).time_since_epoch().count());
  std::tm tm{};
  LocalTime out;
  // A moment that cannot be converted yields the LocalTime defaults, with an empty zone name.
  if (!::localtime_r(&secs, &tm)) return out;
  // The C library counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  out.yearDay = tm.tm_yday;
  out.daylightSaving = tm.tm_isdst > 0;
  out.utcOffsetSeconds = tm.tm_gmtoff;
  out.zone = tm.tm_zone ? tm.tm_zone : "";
  return out;
}

std::string Clock::LocalText(ClockTime utc, const char* format) {
  ::tzset();
  const std::time_t secs = static_cast<std::time_t>(floor<seconds>(utc).time_since_epoch().count());
  std::tm tm{};
  if (!::localtime_r(&secs, &tm)) return {};
  char buffer[256];
  // strftime returns 0 when the text and its terminator do not fit the buffer, so an overlong
  // result comes back as an empty string.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format ? format : kTextFormat, &tm);
  return std::string(buffer, n);
}

std::string Clock::UtcText(ClockTime utc) {
  const auto day = floor<std::chrono::days>(utc);
  const std::chrono::year_month_day ymd{day};
  // The day was rounded down, so the time since midnight is not negative even before 1970;
  // fractions of a second are dropped.
  const std::chrono::hh_mm_ss hms{floor<seconds>(utc - day)};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buffer;
}

std::int64_t Clock::ToFileTime(ClockTime utc) { return (utc.time_since_epoch() + kFileTimeToUnix).count(); }

ClockTime Clock::FromFileTime(std::int64_t fileTime) { return ClockTime{ClockTicks{fileTime} - kFileTimeToUnix}; }

std::int64_t Clock::ToUnixMs(ClockTime utc) {
  return floor<std::chrono::milliseconds>(utc).time_since_epoch().count();
}

ClockTime Clock::FromUnixMs(std::int64_t ms) { return ClockTime{std::chrono::milliseconds{ms}}; }

std::optional<ClockTime> Clock::ParseUtc(std::string_view text) {
  std::size_t at = 0;
  const auto year = Digits(text, at, 4);
  if (!year || !Take(text, at, '-')) return std::nullopt;
  const auto month = Digits(text, at, 2);
  if (!month || !Take(text, at, '-')) return std::nullopt;
  const auto day = Digits(text, at, 2);
  if (!day || !Take(text, at, 'T')) return std::nullopt;
  const auto hour = Digits(text, at, 2);
  if (!hour || !Take(text, at, ':')) return std::nullopt;
  const auto minute = Digits(text, at, 2);
  if (!minute || !Take(text, at, ':')) return std::nullopt;
  const auto second = Digits(text, at, 2);
  if (!second) return std::nullopt;
  ClockTicks fraction{0};
  if (Take(text, at, '.') || Take(text, at, ',')) {
    std::int64_t ticks = 0;
    int digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      if (digits < 7) ticks = ticks * 10 + (text[at] - '0');  // beyond 100 ns is dropped
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    // Pads a short fraction to seven digits: ".25" gives 25, then five zeros make 2500000 ticks, a
    // quarter of a second.
    for (int d = digits; d < 7; ++d) ticks *= 10;
    fraction = ClockTicks{ticks};
  }
  seconds offset{0};
  if (Take(text, at, 'Z')) {
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const bool east = text[at++] == '+';
    const auto oh = Digits(text, at, 2);
    if (!oh) return std::nullopt;
    // The result is ignored because the colon is optional in an offset.
    Take(text, at, ':');
    const auto om = Digits(text, at, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    offset = std::chrono::hours{*oh} + std::chrono::minutes{*om};
    // A western offset is negative, so subtracting it at the end moves the time later: 11:00-05:30
    // becomes 16:30 UTC.
    if (!east) offset = -offset;
  } else {
    return std::nullopt;  // a moment without its zone could be any of 24 hours
  }
  if (at != text.size()) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                        std::chrono::day{static_cast<unsigned>(*day)}};
  // The date type accepts impossible days until ok() is asked. A leap second written as 60 is
  // refused too.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const ClockTime local = std::chrono::sys_days{ymd} + std::chrono::hours{*hour} + std::chrono::minutes{*minute} +
                          seconds{*second} + fraction;
  // 11:00+01:00 is 10:00 in UTC.
  return local - offset;
}

}  // namespace Engine
