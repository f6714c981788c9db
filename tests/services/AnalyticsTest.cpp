/*
 * Checks what the game reports about play: which events are written, with which parameters, and
 * how combos and cuts are counted in between. AnalyticsManager gathers the numbers and sends an
 * event when a level ends or a powerup is used; FileAnalytics writes each as one line of JSON,
 * which Lines reads back. Counting does not depend on a service being installed.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/CritterReports.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "services/AnalyticsManager.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

class AnalyticsTest : public TestSupport::TestWorld {
 protected:
  AnalyticsManager& Manager() {
    Build(Json::parse(R"({"name": "Analytics", "components": [{"type": "AnalyticsManager"}]})"));
    return *AnalyticsManager::Instance();
  }
  // Reads the whole file anew at each call. A line that does not parse has no value to take, so
  // this is for files whose lines are all complete.
  std::vector<Json> Lines(const Engine::FileAnalytics& analytics) {
    std::vector<Json> out;
    std::ifstream in(analytics.file());
    std::string line, error;
    while (std::getline(in, line)) out.push_back(*Engine::ParseJson(line, error));
    return out;
  }
  Engine::LogCapture log;
};

TEST_F(AnalyticsTest, LevelEndsCarryTheBestComboOfTheRunWrappedToEightBitsInParameterOrder) {
  auto& analytics = Engine::InstallFileAnalytics(world);
  AnalyticsManager& manager = Manager();
  manager.SubmitCombo(3);
  // The level number is cut to eight bits: 300 - 256 = 44, the level_id expected below.
  manager.LevelEnd(static_cast<std::uint8_t>(300), true, 12.25);
  manager.SubmitCombo(2);  // lower: the best stays
  manager.LevelEnd(1, false, 3.5);
  manager.SubmitCombo(300);
  manager.powerupUsed("doubleDamage", 7);
  const std::vector<Json> lines = Lines(analytics);
  // Two level ends and one powerup; submitting a combo writes no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_Complete");
  // Compared as text, so that the order of the parameters counts as well as their values.
  EXPECT_EQ(lines[0]["parameters"].dump(),
            R"({"level_id":44,"successful_pass":true,"time_taken":12.25,"highest_capture_combo":3})");
  EXPECT_EQ(lines[1]["parameters"]["highest_capture_combo"], 3) << "never reset between levels";
  EXPECT_EQ(lines[2]["parameters"].dump(), R"({"powerupUsed":"doubleDamage","level_id":7})");
  EXPECT_EQ(manager.highestCaptureCombo, 44) << "a combo of 300 is kept as 44";
  EXPECT_TRUE(lines[0]["utc"].get<std::string>().ends_with("Z"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Sending Analytics info."));
}

TEST_F(AnalyticsTest, CutsAreCountedBySpeciesUntilTheLevelEnds) {
  AnalyticsManager& manager = Manager();  // no service installed: counting still works
  for (const char* tag : {"Spider Critter", "Spider Critter", "Slater Critter", "LadyBug Critter", "Snail Critter"})
    CritterReports::BugDidDamage.Raise(tag);
  EXPECT_EQ(manager.SpiderBugDamage, 2);
  EXPECT_EQ(manager.SlaterBugDamage, 1);
  EXPECT_EQ(manager.LadyBugDamage, 1);
  manager.LevelEnd(0, true, 1.0);
  EXPECT_EQ(manager.SpiderBugDamage, 0);
}

TEST_F(AnalyticsTest, AnEventLostToAFullDiskIsAWarning) {
  std::filesystem::create_directories(dataDir / "analytics");
  // Writes to /dev/full fail as on a full disk. The link has to stand in the event file's place
  // before the analytics write to it.
  std::filesystem::create_symlink("/dev/full", dataDir / "analytics" / "events.jsonl");
  Engine::FileAnalytics analytics(dataDir / "analytics");
  analytics.CustomEvent("level_Complete", Json::object());
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "\"level_Complete\" is lost"));
}

}  // namespace
