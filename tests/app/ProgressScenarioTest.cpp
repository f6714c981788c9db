#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

using TestSupport::kScenarios;

TEST(ProgressScenarioTest, AWonLevelAndItsCatchesSurviveARestartSignedInOrNot) {
  // Signed out the records are local files; signed in (the desktop services in the data
  // folder) they are cloud saves, read back a few frames into the second run.
  for (const std::string services : {"--services none", "--services folder"}) {
    SCOPED_TRACE(services);
    const auto data = std::filesystem::temp_directory_path() / ("critterloop-progress-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string common = "--headless --scene Main --data-dir " + data.string() + " " + services + " --trace - ";
    const ProgramRun first = RunProgram(common + "--frames 400 --script " + kScenarios + "level1_win.json");
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    const ProgramRun second = RunProgram(common + "--frames 12 --script " + kScenarios + "progress_survives.json");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    EXPECT_EQ(second.LastDumped("/Game", "LevelManager")["maxPlayableLevel"], 1) << "level 2 is open";
    EXPECT_EQ(second.LastDumped("/Saves", "StatisticsManager")["caughtCritterStats"], Json::parse(R"({"LadyBug": 1})"));
    EXPECT_EQ(second.LastDumped("/Saves", "ProjectPreferencesManager")["currentlyLoadedData"]["maxPlayableLevel"], 1);

    Json files;
    for (const Json& line : second.lines)
      if (line.contains("files")) files = line["files"];
    if (services == "--services none") {
      // On disk: the first run's fresh record (number 0) and its win (number 1).
      const Json& progress = files["CritterSaveDataTest.sav"];
      EXPECT_EQ(progress["saveNumber"], 1) << files.dump();
      EXPECT_EQ(progress["data"]["maxPlayableLevel"], 1);
      EXPECT_EQ(files["statistics.sav"]["data"]["stats"], Json::parse(R"([{"name": "LadyBug", "count": 1}])"));
    } else {
      EXPECT_FALSE(files.contains("CritterSaveDataTest.sav")) << "signed in, nothing is kept locally: " << files.dump();
    }
    std::filesystem::remove_all(data);
  }
}

// Through the loading screen, signed in: a start whose three cloud reads fail once shows the
// starting gems and an empty progress, but nothing bought or saved then reaches the cloud;
// the next start finds the player's wallet and powerups as they were.
TEST(ProgressScenarioTest, AStartWithoutTheCloudSavesNothingOverThePlayersRecords) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-flaky-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string common = "--headless --scene Loading --services folder --data-dir " + data.string() + " --trace - ";
  const ProgramRun bought = RunProgram(common + "--frames 130 --script " + kScenarios + "shop_two_double_damages.json");
  ASSERT_EQ(bought.exitCode, 0) << bought.raw;
  EXPECT_EQ(bought.LastDumped("/Saves", "ProjectPreferencesManager")["currentlyLoadedData"]["doubleDamageOwned"], 2);
  EXPECT_EQ(bought.LastDumped("/Canvas/Panels/Menu/Gems/Count", "CurrencyDisplay")["DisplayString"], "0 gems");

  const ProgramRun flaky = RunProgram(common + "--frames 130 --script " + kScenarios + "flaky_start.json");
  ASSERT_EQ(flaky.exitCode, 0) << flaky.raw;
  EXPECT_TRUE(flaky.Has("could not be reached; nothing is saved over it until it reads again")) << flaky.raw.substr(0, 3000);
  EXPECT_TRUE(flaky.Has("\"SavesHeld\""));

  const ProgramRun after = RunProgram(common + "--frames 70 --script " + kScenarios + "after_start.json");
  ASSERT_EQ(after.exitCode, 0) << after.raw;
  const Json progress = after.LastDumped("/Saves", "ProjectPreferencesManager")["currentlyLoadedData"];
  EXPECT_EQ(progress["doubleDamageOwned"], 2) << progress.dump();
  EXPECT_EQ(progress["reinforcedNetOwned"], 0) << "nothing was bought while the cloud was out of reach";
  EXPECT_EQ(after.LastDumped("/Canvas/Panels/Menu/Gems/Count", "CurrencyDisplay")["DisplayString"], "0 gems");
  std::filesystem::remove_all(data);
}

}  // namespace
