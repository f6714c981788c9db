#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// The wall clock's units: 100 ns, what file times count in. Coarser than the system clock's
/// nanoseconds so that a time point reaches back to 1601 and forward to the year 30000.
using ClockTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A moment in UTC. It turns into a std::chrono::system_clock::time_point by itself; the
/// other way round goes through Clock::At.
using ClockTime = std::chrono::sys_time<ClockTicks>;

/// A moment as a clock on the player's wall shows it, in the system's time zone (TZ).
struct LocalTime {
  int year = 1970;
  int month = 1;   // 1 to 12
  int day = 1;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday to 6 Saturday
  int yearDay = 0;  // 0 to 365
  bool daylightSaving = false;
  std::int64_t utcOffsetSeconds = 0;  // east of Greenwich is positive
  std::string zone;                   // the zone's short name ("JST", "CET")
};

/// One world's wall clock: the system's, or, once a start is fixed (--now), that start
/// moved on by the world's unscaled frame time since it was fixed. A headless run steps a
/// fixed frame time, so a run that fixes its start reads the same times every time it is
/// played; a paused game (time scale 0) does not stop the wall clock.
class WorldClock final : public WorldService {
 public:
  explicit WorldClock(World& world);

  ClockTime Now() const;
  /// From now on the clock reads `start`, moving on with the world's frames.
  void FixStart(ClockTime start);
  /// Back to the system's clock.
  void Unfix();
  std::optional<ClockTime> fixedStart() const { return fixedStart_; }

 private:
  World& world_;
  std::optional<ClockTime> fixedStart_;
  double realTimeAtFix_ = 0.0;
};

/// The current world's wall clock, as the game asks it (dates for daily things, the time a
/// save was made), and its conversions. Without a world it is the system's clock.
class Clock {
 public:
  static ClockTime UtcNow();
  /// Now on the player's wall.
  static LocalTime LocalNow() { return ToLocal(UtcNow()); }
  /// A moment in the system's time zone, as TZ says it (a change of TZ is seen at once).
  static LocalTime ToLocal(ClockTime utc);
  /// A moment as local text: "2026-12-24 11:00:00" unless a strftime format says otherwise.
  static std::string LocalText(ClockTime utc, const char* format = kTextFormat);
  /// A moment as UTC text in the form --now takes: "2026-12-24T10:00:00Z".
  static std::string UtcText(ClockTime utc);

  /// Signed 100-ns intervals since 1601-01-01 00:00 UTC, the count file times keep.
  static std::int64_t ToFileTime(ClockTime utc);
  static ClockTime FromFileTime(std::int64_t fileTime);
  /// Milliseconds since 1970-01-01 00:00 UTC, as saved games keep their last change.
  static std::int64_t ToUnixMs(ClockTime utc);
  static ClockTime FromUnixMs(std::int64_t ms);
  /// A system clock reading as a ClockTime (rounded down to 100 ns).
  static ClockTime At(std::chrono::system_clock::time_point t) { return std::chrono::floor<ClockTicks>(t); }

  /// An ISO 8601 moment with its zone: "2026-12-24T10:00:00Z", with fractions of a second
  /// ("10:00:00.250Z") or an offset from UTC ("11:00:00+01:00", "+0100"). Nothing when the
  /// text is not one, or names no real date (February 30th), or no zone.
  static std::optional<ClockTime> ParseUtc(std::string_view text);

  static constexpr const char* kTextFormat = "%Y-%m-%d %H:%M:%S";
  /// 1970-01-01 as a file time.
  static constexpr std::int64_t kUnixEpochFileTime = 116444736000000000;
};

}  // namespace Engine
