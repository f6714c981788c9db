// The daily quests as a player meets them, in the real program: runs one day apart on one
// data folder, and the time server's clock deciding the day.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/Json.h"
#include "support/ProgramRun.h"
#include "support/TimeServers.h"

namespace {

using Engine::Json;
using TestSupport::kScenarios;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

/// Every raise of a traced event, with its arguments.
std::vector<Json> Raises(const ProgramRun& run, const std::string& event) {
  std::vector<Json> out;
  for (const Json& line : run.lines)
    if (line.value("event", "") == event) out.push_back(line["args"]);
  return out;
}

/// The quest file's record as the run's last file listing shows it.
Json QuestFile(const ProgramRun& run) {
  Json files;
  for (const Json& line : run.lines)
    if (line.contains("files")) files = line["files"];
  return files.contains("currentQuests.sav") ? files["currentQuests.sav"]["data"] : Json();
}

std::string Day(std::int64_t ticks) {
  const auto t = Engine::ClockTime(Engine::ClockTicks(ticks - 621'355'968'000'000'000));
  return Engine::Clock::UtcText(t).substr(0, 10);
}

class QuestScenarioTest : public ::testing::Test {
 protected:
  QuestScenarioTest() { std::filesystem::remove_all(data); }
  ~QuestScenarioTest() override { std::filesystem::remove_all(data); }
  std::string Common() const { return "--headless --scene Main --services none --data-dir " + data.string() + " --trace - "; }
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("critterloop-quests-" + std::to_string(::getpid()));
};

// Day one draws three quests, a level won advances the catch quests, a reinforced net used
// completes its quest, and claiming it pays ten gems; day two keeps the two unclaimed
// quests with their progress and draws one in place of the claimed one.
TEST_F(QuestScenarioTest, DayOneDrawsAndPaysDayTwoReplacesOnlyTheClaimedQuest) {
  const ProgramRun day1 = RunProgram(Common() + "--seed 32 --now 2026-03-10T10:00:00Z --frames 320 --script " + kScenarios +
                                     "quests_daily.json");
  ASSERT_EQ(day1.exitCode, 0) << day1.raw.substr(0, 3000);
  const auto drawn = Raises(day1, "QuestsDrawn");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], Json::parse(R"([[], ["CatchBugs15", "UseReinforcedNet", "CatchLadyBugs10"]])"));
  const auto claims = Raises(day1, "QuestClaim");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0][0]["name"], "UseReinforcedNet");
  // 150 to start, 50 for the net, 10 back for the quest.
  const auto wallet = Raises(day1, "WalletChange");
  ASSERT_FALSE(wallet.empty());
  EXPECT_EQ(wallet.back()[0]["value"], "110");
  EXPECT_EQ(day1.LastDumped("/Canvas/Panels/Quests/Card/Gems", "CurrencyDisplay")["DisplayString"], "110 gems");
  const Json card = day1.LastDumped("/Canvas/Panels/Quests/Card/List/Card 1", "QuestDisplay");
  EXPECT_FALSE(card.is_null());
  const Json stored = QuestFile(day1);
  EXPECT_EQ(stored["savedQuestData"], Json::parse(R"([
      {"name": "CatchBugs15", "progress": 1, "claimed": false, "data": ""},
      {"name": "UseReinforcedNet", "progress": 1, "claimed": true, "data": ""},
      {"name": "CatchLadyBugs10", "progress": 1, "claimed": false, "data": ""}])"));
  EXPECT_EQ(Day(stored["lastQuestTime"].get<std::int64_t>()), "2026-03-10");

  // The same day again: restored as they were, nothing drawn, nothing written.
  const ProgramRun again = RunProgram(Common() + "--seed 32 --now 2026-03-10T22:00:00Z --frames 40 --script " + kScenarios +
                                      "quests_next_day.json");
  ASSERT_EQ(again.exitCode, 0) << again.raw.substr(0, 3000);
  EXPECT_TRUE(Raises(again, "QuestsDrawn").empty());
  EXPECT_TRUE(Raises(again, "QuestsSaveRequested").empty());
  EXPECT_EQ(QuestFile(again), stored);

  const ProgramRun day2 = RunProgram(Common() + "--seed 32 --now 2026-03-11T10:00:00Z --frames 40 --script " + kScenarios +
                                     "quests_next_day.json");
  ASSERT_EQ(day2.exitCode, 0) << day2.raw.substr(0, 3000);
  const auto next = Raises(day2, "QuestsDrawn");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0][0], Json::parse(R"(["CatchBugs15", "CatchLadyBugs10"])"));
  ASSERT_EQ(next[0][1].size(), 1u);
  const Json after = QuestFile(day2)["savedQuestData"];
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], stored["savedQuestData"][0]);
  EXPECT_EQ(after[1], stored["savedQuestData"][2]);
  EXPECT_EQ(after[2]["name"], next[0][1][0]);
  EXPECT_EQ(after[2]["progress"], 0);
  EXPECT_EQ(day2.LastDumped("/Canvas/Panels/Quests/Card/List", "QuestListDisplay")["cards"], 3);
}

// With a time server answering, the device clock set a day forward draws nothing: the day
// is the server's. With the server stopped, the game plays on, frame after frame, on the
// device clock, which then does draw.
TEST_F(QuestScenarioTest, TheTimeServersClockDecidesTheDay) {
  TestSupport::LoopbackChrony chrony;
  ASSERT_TRUE(chrony.error.empty()) << chrony.error;
  const std::string server = "--time-server " + chrony.server().Text() + " ";
  const auto machineNow = std::chrono::system_clock::now();
  const std::string tomorrow = Engine::Clock::UtcText(Engine::Clock::At(machineNow + std::chrono::hours(26)));

  // A device clock years behind: the first draw is stamped with the server's day.
  const ProgramRun first = RunProgram(Common() + server + "--now 2020-01-01T10:00:00Z --frames 60");
  ASSERT_EQ(first.exitCode, 0) << first.raw.substr(0, 3000);
  ASSERT_EQ(Raises(first, "QuestsDrawn").size(), 1u) << first.raw.substr(0, 3000);
  EXPECT_TRUE(first.Has("Network time: " + chrony.server().Text() + " says ")) << first.raw.substr(0, 3000);
  const std::string today = Engine::Clock::UtcText(Engine::Clock::At(machineNow)).substr(0, 10);

  const ProgramRun forward = RunProgram(Common() + server + "--now " + tomorrow + " --frames 60");
  ASSERT_EQ(forward.exitCode, 0) << forward.raw.substr(0, 3000);
  EXPECT_TRUE(Raises(forward, "QuestsDrawn").empty()) << "the server's day is still " << today;

  chrony.Stop();
  const ProgramRun offline = RunProgram(Common() + server + "--now " + tomorrow + " --frames 120 --trace-frame-times");
  ASSERT_EQ(offline.exitCode, 0) << offline.raw.substr(0, 3000);
  EXPECT_TRUE(offline.Has("Network time: no answer from " + chrony.server().Text())) << offline.raw.substr(0, 3000);
  EXPECT_EQ(Raises(offline, "QuestsDrawn").size(), 1u) << "the device clock's day is tomorrow";
  int frameTimes = 0;
  for (const Json& line : offline.lines) frameTimes += line.contains("frameMs") ? 1 : 0;
  EXPECT_EQ(frameTimes, 120) << "every frame was stepped";
}

}  // namespace
