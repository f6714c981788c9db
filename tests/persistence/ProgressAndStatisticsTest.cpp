/*
 * Checks the player's progress record and the table of caught critters across loading and saving
 * without cloud services. The end of a sign-in attempt, even a failed one, makes the progress
 * manager read its record, and a fresh one is made and saved if none exists. The statistics table
 * is changed by catches and by loads, and tells subscribers the new count and its cause. Local
 * reads and saves finish within the call, so no frames are stepped.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "platform/core/Log.h"
#include "services/SocialIntegration.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

class ProgressAndStatisticsTest : public TestSupport::TestWorld {
 protected:
  // Builds both managers. A test that needs only the scene ignores the returned reference.
  ProjectPreferencesManager& Progress() {
    Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}, {"type": "StatisticsManager"}]})"));
    return *ProjectPreferencesManager::Instance();
  }
  static std::vector<std::pair<std::string, std::uint32_t>> Counts() { return Statistics::Table(); }
};

TEST_F(ProgressAndStatisticsTest, AFirstStartMakesAndSavesAFreshRecordWithoutALoadedEvent) {
  ProjectPreferencesManager& progress = Progress();
  int loadedEvents = 0;
  // The returned key has to be kept in a variable, since the subscription lasts only as long as it
  // does.
  auto heard1 = progress.OnDataLoaded.Subscribe([&](SaveDataClass) { ++loadedEvents; });
  Engine::LogCapture log;  // no file yet: the reads fail, as a first start's do
  SocialIntegration::SignInCallback(false);  // the end of a sign-in attempt
  ASSERT_TRUE(progress.currentlyLoadedData);
  EXPECT_EQ(progress.currentlyLoadedData->maxPlayableLevel, 0);
  EXPECT_EQ(loadedEvents, 0);
  EXPECT_TRUE(std::filesystem::exists(DataSaveLoad::LocalPath("CritterSaveDataTest.sav")));

  // The next attempt finds the record, replaces the one in memory and says so.
  progress.currentlyLoadedData->maxPlayableLevel = 3;
  progress.SaveData();
  // Emptied so that the level 3 checked below can come only from the file.
  progress.currentlyLoadedData.reset();
  SocialIntegration::SignInCallback(false);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(progress.currentlyLoadedData->maxPlayableLevel, 3);
}

TEST_F(ProgressAndStatisticsTest, CatchesCountUpAndALoadMergesTheFileIntoTheTable) {
  Progress();
  std::vector<std::pair<std::uint32_t, ChangeCause>> ladybug, snail;
  auto counted2 = Statistics::SubscribeChangeEvent("LadyBug", [&](std::uint32_t n, ChangeCause c) { ladybug.emplace_back(n, c); });
  auto counted3 = Statistics::SubscribeChangeEvent("Snail", [&](std::uint32_t n, ChangeCause c) { snail.emplace_back(n, c); });
  Statistics::IncrementCritterStatistic("Snail");
  Statistics::IncrementCritterStatistic("LadyBug");
  Statistics::IncrementCritterStatistic("LadyBug");
  EXPECT_EQ(Counts(), (std::vector<std::pair<std::string, std::uint32_t>>{{"Snail", 1}, {"LadyBug", 2}}));
  EXPECT_EQ(snail, (std::vector<std::pair<std::uint32_t, ChangeCause>>{{1, ChangeCause::Update}}));
  // A name that was never counted reads as 0, and the lookup must not insert it, or it would end
  // up in the saved file.
  EXPECT_EQ(Statistics::GetCaughtCritterCount("Dragon"), 0u);
  EXPECT_EQ(Counts().size(), 2u) << "asking adds no entry";

  // A file that holds only the ladybug: it is set from the file, the snail keeps its count.
  DataSaveLoad::SaveObject(Statistics::SAVE_FILE_NAME, SavedStatistics{{{"LadyBug", 5}}});
  int attempts = 0;
  auto key = Statistics::OnLoadAttempt.Subscribe([&] { ++attempts; });
  Statistics::Load();
  EXPECT_EQ(Statistics::GetCaughtCritterCount("LadyBug"), 5u);
  EXPECT_EQ(Statistics::GetCaughtCritterCount("Snail"), 1u);
  // The file's 5 replaces the 2 counted so far; it is not added to make 7. The cause tells
  // listeners that this is no new catch.
  EXPECT_EQ(ladybug.back(), (std::pair<std::uint32_t, ChangeCause>{5, ChangeCause::Load}));

  DataSaveLoad::SaveObject(Statistics::SAVE_FILE_NAME, SavedStatistics{});
  Statistics::Load();
  // The event fires once per Load, even when the file has no entries to merge.
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Statistics::GetCaughtCritterCount("LadyBug"), 5u) << "an empty file changes nothing";
  key.Reset();

  // Saved in the order the names were first counted.
  Statistics::Save();
  // Filled before the next line runs, because a local read calls back at once.
  std::optional<SavedStatistics> saved;
  DataSaveLoad::ReadSavedObject<SavedStatistics>(Statistics::SAVE_FILE_NAME, [&](SavedStatistics s) { saved = s; });
  ASSERT_TRUE(saved);
  // Stops the test here if the size is wrong, as the indexing below would otherwise go out of
  // range.
  ASSERT_EQ(saved->stats.size(), 2u);
  EXPECT_EQ(saved->stats[0].name, "Snail");
  EXPECT_EQ(saved->stats[1].name, "LadyBug");
}

}  // namespace
