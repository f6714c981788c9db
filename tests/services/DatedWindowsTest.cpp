/*
 * Checks recurring date windows, first by themselves and then as they choose which objects of a
 * scene are on. A window keeps its two ends as numbers counted from 0, and one whose begin is
 * greater than its end runs over the turn of the week, month or year. ActivateBetweenDates holds
 * its current date against each window, switches the objects to match, and falls back to the
 * default object when no window is open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/ActivateBetweenDates.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Vesprin::LiveOps::Month;
using Vesprin::LiveOps::RecurringTimeInterval;

// Weekdays count from Sunday as 0, so an annual or monthly case can leave the weekday out.
Engine::LocalTime Day(int month, int day, int weekday = 0) {
  Engine::LocalTime t;
  t.month = month;
  t.day = day;
  t.weekday = weekday;
  return t;
}

TEST(DatedWindowsTest, WindowsHoldTheirDaysAndWrapRoundTheirEnds) {
  RecurringTimeInterval weekend;
  // Begin 5 is greater than end 1, so the window is the days from 5 up and those up to 1: 6 and 0
  // are in, 3 is out.
  weekend.SetWeeklyInterval(5, 1);  // Friday to Monday
  RecurringTimeInterval monthEnd;
  monthEnd.SetMonthlyInterval(25, 5);
  RecurringTimeInterval holidays;
  holidays.SetAnnualInterval(12, 20, 1, 5);
  RecurringTimeInterval holidaysByName;
  holidaysByName.SetAnnualInterval(Month::December, 20, Month::January, 5);
  RecurringTimeInterval february;
  february.SetAnnualInterval(2, 1, 2, 31);  // to "February 31st": the end of February, whatever its length
  // Days of the month are kept from 0, so the 25th is 24 and the 5th is 4.
  EXPECT_EQ(monthEnd.beginDate, 24);
  EXPECT_EQ(monthEnd.endDate, 4);
  EXPECT_EQ(holidays.beginDate, holidaysByName.beginDate);
  EXPECT_EQ(holidays.endDate, holidaysByName.endDate);
  // Days of the year are counted as if each month had 31: February 31st is 1 * 31 + 30 = 61. March
  // 1st is then 62 and outside, in leap years and others alike.
  EXPECT_EQ(february.endDate, 61);

  struct Case {
    const char* what;
    // A reference, so the windows above must outlive the list of cases.
    const RecurringTimeInterval& window;
    Engine::LocalTime date;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"Saturday", weekend, Day(1, 1, 6), true},    {"Sunday", weekend, Day(1, 1, 0), true},
      {"Monday", weekend, Day(1, 1, 1), true},      {"Friday", weekend, Day(1, 1, 5), true},
      {"Wednesday", weekend, Day(1, 1, 3), false},  {"the 31st", monthEnd, Day(3, 31), true},
      {"the 3rd", monthEnd, Day(3, 3), true},       {"the 10th", monthEnd, Day(3, 10), false},
      {"December 31st", holidays, Day(12, 31), true}, {"January 1st", holidays, Day(1, 1), true},
      {"June 1st", holidays, Day(6, 1), false},     {"December 19th", holidays, Day(12, 19), false},
      {"February 28th", february, Day(2, 28), true}, {"February 29th", february, Day(2, 29), true},
      {"March 1st", february, Day(3, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.window.IsBetweenDates(c.date), c.inside);
  }
}

class ActivateBetweenDatesTest : public TestSupport::TestWorld {
 protected:
  /// The menu's dressings as a scene would hold them, on a device whose clock reads `now`
  /// (no time server: the device clock is the network time).
  void BuildOn(const char* now) {
    // The clock is set before the scene is built, because the chooser picks its objects from it as
    // the scene comes up.
    world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc(now));
    // In months of 31 days, 341 to 371 is the whole of December (11 * 31 = 341) and 93 to 123 the
    // whole of April (3 * 31 = 93). No child is marked inactive, so the chooser has to switch
    // objects off as well as on.
    Build(Json::parse(R"({"name": "Dressing", "children": [
        {"name": "Plain"}, {"name": "Snow"}, {"name": "Blossom"},
        {"name": "Chooser", "components": [{"type": "ActivateBetweenDates", "defaultObject": "/Dressing/Plain",
          "enableObjects": [
            {"enableObject": "/Dressing/Snow", "timeInterval": {"recurrenceType": "Annual", "beginDate": 341, "endDate": 371}},
            {"enableObject": "/Dressing/Blossom", "timeInterval": {"recurrenceType": "Annual", "beginDate": 93, "endDate": 123}}]}]}]})"));
  }
  bool On(const char* name) { return world.Find(std::string("/Dressing/") + name)->activeSelf(); }
};

TEST_F(ActivateBetweenDatesTest, TheDefaultShowsExactlyWhenNoWindowIsOpen) {
  // Made on Christmas Eve: the snow is on, the plain menu off.
  BuildOn("2026-12-24T12:00:00Z");
  EXPECT_FALSE(On("Plain"));
  EXPECT_TRUE(On("Snow"));
  EXPECT_FALSE(On("Blossom"));

  auto* chooser = world.Find("/Dressing/Chooser")->GetComponent<Vesprin::LiveOps::ActivateBetweenDates>();
  struct Case {
    const char* what;
    Engine::LocalTime date;
    bool plain, snow, blossom;
  };
  const std::vector<Case> cases = {
      {"June: neither window", Day(6, 15), true, false, false},
      {"April: the other window", Day(4, 10), false, false, true},
      {"December 1st", Day(12, 1), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // UpdateObjectEnables goes by this field and not by the clock, which still stands at Christmas
    // Eve. April 10th is 93 + 9 = 102, inside the second window.
    chooser->currentDate = c.date;
    chooser->UpdateObjectEnables();
    EXPECT_EQ(On("Plain"), c.plain);
    EXPECT_EQ(On("Snow"), c.snow);
    EXPECT_EQ(On("Blossom"), c.blossom);
  }
}

}  // namespace
