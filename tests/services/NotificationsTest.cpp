/*
 * Runs reminders against a notification service that keeps its schedule in a folder, with the
 * world clock fixed so that due times are exact. The fixture installs the service and keeps a
 * pointer to it. StartAt then fixes the clock, builds a reminder and steps one frame, after which
 * the tests read the stored schedule and the delivered list. Time passes only by fixing the clock
 * again and stepping. The delay arithmetic has a table test of its own that needs no world.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "services/MobileNotifications.h"
#include "support/TestWorld.h"

namespace {

using Engine::ClockTime;
using Engine::Json;

// The parse result is dereferenced unchecked, so the text must be a valid UTC time.
ClockTime Utc(const char* text) { return *Engine::Clock::ParseUtc(text); }

/// The time zone for one test, put back afterwards.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
  }
  ~ZoneScope() {
    // An empty old_ stands for a variable that was not set, so it is removed again instead of
    // being left behind with a value.
    if (old_.empty()) ::unsetenv("TZ");
    else ::setenv("TZ", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(NotificationReminderTest, TheDelayIsCountedInItsUnitOnThePlayersWallClock) {
  struct Case {
    const char* zone;
    const char* from;
    std::uint32_t delay;
    DelayType unit;
    const char* at;
  };
  // Months keep the day where they can and otherwise fall back to the last day: 31 January plus
  // one month is 28 February in 2026 and 29 February in 2028. A unit outside the enum, here 9,
  // leaves the time unchanged. In Berlin, Days keeps the local hour while Hours counts elapsed
  // time, so one day and 24 hours end an hour apart.
  const std::vector<Case> cases = {
      {"UTC", "2026-03-10T10:00:00Z", 1, DelayType::Days, "2026-03-11T10:00:00Z"},
      {"UTC", "2026-03-10T10:00:00Z", 90, DelayType::Seconds, "2026-03-10T10:01:30Z"},
      {"UTC", "2026-03-10T10:00:00Z", 5, DelayType::Minutes, "2026-03-10T10:05:00Z"},
      {"UTC", "2026-03-10T10:00:00Z", 26, DelayType::Hours, "2026-03-11T12:00:00Z"},
      {"UTC", "2026-03-10T10:00:00Z", 2, DelayType::Weeks, "2026-03-24T10:00:00Z"},
      {"UTC", "2026-01-31T10:00:00Z", 1, DelayType::Months, "2026-02-28T10:00:00Z"},
      {"UTC", "2028-01-31T10:00:00Z", 1, DelayType::Months, "2028-02-29T10:00:00Z"},
      {"UTC", "2026-12-15T10:00:00Z", 2, DelayType::Months, "2027-02-15T10:00:00Z"},
      {"UTC", "2026-03-10T10:00:00Z", 1, static_cast<DelayType>(9), "2026-03-10T10:00:00Z"},
      // The night the clocks go forward: the next day at 10:00 is 23 hours on.
      {"Europe/Berlin", "2026-03-28T09:00:00Z", 1, DelayType::Days, "2026-03-29T08:00:00Z"},
      {"Europe/Berlin", "2026-03-28T09:00:00Z", 24, DelayType::Hours, "2026-03-29T09:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.from);
    // The zone has to be in place before After is called, and it is put back at the end of each
    // round so that cases cannot affect one another.
    const ZoneScope zone(c.zone);
    EXPECT_EQ(Engine::Clock::UtcText(NotificationReminder::After(Utc(c.from), c.delay, c.unit)),
              Engine::Clock::UtcText(Utc(c.at)));
  }
}

class NotificationsTest : public TestSupport::TestWorld {
 protected:
  NotificationsTest() {
    auto folder = std::make_unique<Engine::FolderNotifications>(world, Engine::NotificationsFolder(world));
    // Taken before the move below, which hands ownership to the world and leaves folder empty.
    service = folder.get();
    Engine::InstallLocalNotifications(world, std::move(folder));
  }
  void StartAt(const char* utc) {
    // The clock is fixed before the object is built, so the one-day delay counts from this
    // instant.
    world.Service<Engine::WorldClock>().FixStart(Utc(utc));
    Build(Json::parse(R"({"name": "Reminder", "components": [{"type": "NotificationReminder", "title": "Back?",
                          "description": "The bugs miss you", "id": 7, "delay": 1, "delayType": "Days"}]})"));
    Step();
  }
  std::vector<Engine::NotificationSchedule::Entry> Schedule() { return service->schedule().Load(); }
  Engine::FolderNotifications* service = nullptr;
  // Holds for the whole test, so the fire times expected here do not depend on the machine's own
  // zone.
  ZoneScope zone{"UTC"};
};

TEST_F(NotificationsTest, ASecondStartMovesTheReminderInsteadOfAddingOne) {
  StartAt("2026-03-10T10:00:00Z");
  Engine::Destroy(world.Find("/Reminder"));
  // A frame passes before the next start, so the second reminder comes from a new object with the
  // same identifier 7.
  Step();
  StartAt("2026-03-10T18:00:00Z");
  const auto entries = Schedule();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].notification.id, 7);
  EXPECT_EQ(entries[0].notification.channel, "channel_id");
  // One day after the second start at 18:00. Had the first entry survived, it would read 10:00.
  EXPECT_EQ(Engine::Clock::UtcText(entries[0].notification.fireTime), "2026-03-11T18:00:00Z");
  EXPECT_TRUE(service->Delivered().empty());
}

TEST_F(NotificationsTest, ADeliveredReminderIsNotUpdatedButScheduledAgain) {
  StartAt("2026-03-10T10:00:00Z");
  // One second past the due time of 10:00:00, so the next frame delivers the reminder.
  world.Service<Engine::WorldClock>().FixStart(Utc("2026-03-11T10:00:01Z"));
  Step();
  ASSERT_EQ(service->Delivered().size(), 1u);
  EXPECT_EQ(service->Delivered()[0]["title"], "Back?");
  // The delivered entry is still in the stored schedule, as the list below shows, but it no longer
  // counts as scheduled.
  EXPECT_FALSE(service->IsScheduled(7));

  Vesprin::Notifications::MobileNotifications::SendNotification("Again", "Later", Utc("2026-03-12T10:00:00Z"), 7);
  const auto entries = Schedule();
  ASSERT_EQ(entries.size(), 2u) << "the shown one stays as it was, a new one comes under its identifier";
  EXPECT_TRUE(entries[0].delivered);
  EXPECT_EQ(entries[0].notification.title, "Back?");
  EXPECT_FALSE(entries[1].delivered);
  EXPECT_EQ(entries[1].notification.title, "Again");
  // The clock still stands at 10:00:01 on 11 March, almost a day before the new entry is due.
  Step();
  EXPECT_EQ(service->Delivered().size(), 1u) << "not due yet";
}

TEST_F(NotificationsTest, TheFirstUseOfARunTakesShownRemindersOffTheScreen) {
  StartAt("2026-03-10T10:00:00Z");
  world.Service<Engine::WorldClock>().FixStart(Utc("2026-03-11T11:00:00Z"));
  Step();
  ASSERT_EQ(service->Delivered().size(), 1u);
  // The next run: a new world on the same data folder.
  world.Clear();
  // Sharing content and dataDir lets the second world find the schedule that the first one left on
  // disk.
  Engine::WorldDef def;
  def.content = &content;
  def.dataDir = dataDir;
  Engine::World next(def);
  auto folder = std::make_unique<Engine::FolderNotifications>(next, Engine::NotificationsFolder(next));
  Engine::FolderNotifications* again = folder.get();
  Engine::InstallLocalNotifications(next, std::move(folder));
  // The first call of this run clears out what the last run showed. Without that, two entries
  // would remain, as in the test above.
  Vesprin::Notifications::MobileNotifications::SendNotification("Back?", "The bugs miss you", Utc("2026-03-12T11:00:00Z"), 7);
  const auto entries = again->schedule().Load();
  ASSERT_EQ(entries.size(), 1u) << "the shown one is gone from the tray and the schedule";
  EXPECT_FALSE(entries[0].delivered);
  EXPECT_TRUE(std::filesystem::exists(Engine::NotificationsFolder(next) / "withdrawn.jsonl"));
}

TEST_F(NotificationsTest, AScheduleThatDoesNotReadIsKeptAsideAndStartsAgain) {
  // Nothing has used the service yet, so the folder is made by hand. The stream below is a
  // temporary, so the broken text is on disk before the reminder starts.
  std::filesystem::create_directories(Engine::NotificationsFolder(world));
  { std::ofstream(Engine::NotificationsFolder(world) / "schedule.json") << "{not json"; }
  // Must exist before StartAt, since the warning is logged while the reminder is being scheduled.
  Engine::LogCapture log;
  StartAt("2026-03-10T10:00:00Z");
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "does not read"));
  EXPECT_EQ(Schedule().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Engine::NotificationsFolder(world) / "schedule.json.unreadable"));
}

}  // namespace
