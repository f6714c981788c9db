/*
 * Checks the conversions between moments in UTC, file times, Unix milliseconds, ISO text and local
 * time, and the clock that each world keeps. Moments are written as text and parsed by a helper,
 * so most expectations also rely on the parser. A fixed clock is moved on by stepping its world,
 * with no waiting. Local time depends on the TZ variable of the whole process, so the tests set it
 * through a scope object that puts it back.
 */
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/World.h"

namespace {

using Engine::Clock;
using Engine::ClockTime;
using namespace std::chrono_literals;

ClockTime Utc(const char* text) {
  const auto t = Clock::ParseUtc(text);
  // An ASSERT cannot be used in a function that returns a value, so a bad text is reported here
  // and a default moment lets the test run on.
  EXPECT_TRUE(t) << text;
  return t.value_or(ClockTime{});
}

/// Puts the player in another time zone for the length of a scope.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneScope() {
    // An empty optional means TZ was not set at all, which differs from being set to an empty
    // text, so it is removed again.
    saved_ ? ::setenv("TZ", saved_->c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(ClockTest, FileTimesCountHundredNanosecondsFrom1601) {
  const struct {
    const char* utc;
    std::int64_t fileTime;
  } cases[] = {
      {"1601-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00Z", 116444736000000000},
      {"1970-01-01T00:00:00.0000001Z", 116444736000000001},
      {"2026-12-24T10:00:00Z", 116444736000000000 + 1798106400ll * 10'000'000},
      {"1600-12-31T23:59:59Z", -10'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(Clock::ToFileTime(Utc(c.utc)), c.fileTime);
    EXPECT_EQ(Clock::FromFileTime(c.fileTime), Utc(c.utc));
  }
  EXPECT_EQ(Clock::ToUnixMs(Utc("2026-12-24T10:00:00.250Z")), 1798106400250);
  EXPECT_EQ(Clock::FromUnixMs(1798106400250), Utc("2026-12-24T10:00:00.250Z"));
  // A system clock reading is the same moment.
  const auto system = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + 10h;
  EXPECT_EQ(Clock::At(system), Utc("2026-12-24T10:00:00Z"));
  // Compiles only while ClockTime converts to a system clock time without a cast.
  const std::chrono::system_clock::time_point back = Utc("2026-12-24T10:00:00Z");
  EXPECT_EQ(back, system);
}

TEST(ClockTest, ReadsIsoMomentsWithTheirZoneAndRefusesTheRest) {
  const ClockTime ten = Utc("2026-12-24T10:00:00Z");
  // The offset is subtracted to reach UTC: 05:30 at -04:30 is 10:00, and 01:00 on the 25th at
  // +15:00 is 10:00 on the 24th.
  for (const char* same : {"2026-12-24T11:00:00+01:00", "2026-12-24T11:00:00+0100", "2026-12-24T05:30:00-04:30",
                           "2026-12-25T01:00:00+15:00"}) {
    EXPECT_EQ(Clock::ParseUtc(same), ten) << same;
  }
  // The digits are a decimal fraction, so .25 means 250 ms, not 25.
  EXPECT_EQ(Clock::ParseUtc("2026-12-24T10:00:00.25Z"), ten + 250ms);
  EXPECT_EQ(Clock::ParseUtc("2028-02-29T00:00:00Z"), ClockTime{std::chrono::sys_days{std::chrono::year{2028} / 2 / 29}});
  for (const char* bad : {"", "2026-12-24T10:00:00", "2026-12-24 10:00:00Z", "2026-02-29T10:00:00Z",
                          "2026-13-01T10:00:00Z", "2026-12-24T24:00:00Z", "2026-12-24T10:60:00Z",
                          "2026-12-24T10:00:61Z", "2026-12-24T10:00:00Zulu", "2026-12-24T10:00:00+1",
                          "2026-12-24T10:00:00.Z", "26-12-24T10:00:00Z", "tomorrow"}) {
    EXPECT_FALSE(Clock::ParseUtc(bad)) << bad;
  }
  // The text form drops the fraction, so it does not bring back the exact moment when parsed.
  EXPECT_EQ(Clock::UtcText(ten + 250ms), "2026-12-24T10:00:00Z");
}

TEST(ClockTest, AFixedStartMovesOnWithTheWorldsFramesEvenWhenTheGameIsPaused) {
  Engine::World world;
  const ClockTime start = Utc("2026-12-24T10:00:00Z");
  world.Service<Engine::WorldClock>().FixStart(start);
  EXPECT_EQ(Clock::UtcNow(), start);
  for (int i = 0; i < 4; ++i) world.Step(0.5f);
  EXPECT_EQ(Clock::UtcNow(), start + 2s);
  world.SetTimeScale(0.0f);
  world.Step(0.5f);
  EXPECT_EQ(Clock::UtcNow(), start + 2500ms) << "a paused game still lets the wall clock run";

  {
    // While this world lives it answers UtcNow; once the block ends, the first world answers again
    // with its time unchanged.
    Engine::World other;  // another world keeps its own clock: the system's
    // Both bounds go through At, so they are compared in ClockTime's own units.
    const auto before = Clock::At(std::chrono::system_clock::now());
    const ClockTime now = Clock::UtcNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, Clock::At(std::chrono::system_clock::now()));
  }
  EXPECT_EQ(Clock::UtcNow(), start + 2500ms);

  // Fixed again later, it reads the new start from that moment on.
  world.Service<Engine::WorldClock>().FixStart(start + 24h);
  world.SetTimeScale(1.0f);
  world.Step(0.5f);
  // The 2.5 s already run are not added to the new start; only the step taken since then counts.
  EXPECT_EQ(Clock::UtcNow(), start + 24h + 500ms);
}

TEST(ClockTest, LocalTimeIsTheZoneThatTzNames) {
  const ClockTime ten = Utc("2026-12-24T10:00:00Z");
  const struct {
    const char* zone;
    const char* text;
    std::int64_t offsetSeconds;
    int weekday;
  } cases[] = {
      {"Asia/Tokyo", "2026-12-24 19:00:00", 9 * 3600, 4},
      {"Europe/Paris", "2026-12-24 11:00:00", 3600, 4},
      {"America/Los_Angeles", "2026-12-24 02:00:00", -8 * 3600, 4},
      {"Pacific/Kiritimati", "2026-12-25 00:00:00", 14 * 3600, 5},
      {"UTC", "2026-12-24 10:00:00", 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    const ZoneScope zone(c.zone);
    EXPECT_EQ(Clock::LocalText(ten), c.text);
    const Engine::LocalTime local = Clock::ToLocal(ten);
    EXPECT_EQ(local.utcOffsetSeconds, c.offsetSeconds);
    EXPECT_EQ(local.weekday, c.weekday);
    // The modulo wraps past midnight: Kiritimati gives 10 h + 14 h = 24 h, which becomes 0.
    EXPECT_EQ(local.hour * 3600 + local.minute * 60, (10 * 3600 + c.offsetSeconds + 86400) % 86400);
  }
  const ZoneScope tokyo("Asia/Tokyo");
  EXPECT_EQ(Clock::ToLocal(ten).zone, "JST");
  EXPECT_EQ(Clock::LocalText(ten, "%d/%m %H:%M"), "24/12 19:00");
  // Summer time where the zone keeps it.
  const ZoneScope paris("Europe/Paris");
  const Engine::LocalTime july = Clock::ToLocal(Utc("2026-07-01T10:00:00Z"));
  EXPECT_TRUE(july.daylightSaving);
  EXPECT_EQ(july.hour, 12);
}

}  // namespace
