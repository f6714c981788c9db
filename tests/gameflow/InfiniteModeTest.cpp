/*
 * Plays the endless mode frame by frame: its countdown, the time a catch adds, the moving window
 * of levels it draws from, and the menu's best time. The fixture makes its own levels of one
 * ladybug each, so a single catch empties the field and the next step brings in another level.
 * Tests therefore step before asking for a critter. The fixture's log is open for the whole test,
 * since some results, such as the score upload, are checked through their log lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/InfiniteModeManager.h"
#include "platform/core/Log.h"
#include "platform/services/FolderGameServices.h"
#include "platform/ui/Text.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;

/// The play field with the endless mode over 14 one-ladybug levels ("Endless 0" to "13"),
/// its clock and game-over labels, and an endless menu.
class InfiniteModeTest : public TestSupport::LevelField {
 protected:
  // The levels are loaded and the labels built before the mode, which refers to the levels by name
  // and to the labels by path. The level names are gathered in the same loop, so the mode's list
  // has the same order as the numbers.
  InfiniteModeTest() {
    Json levels = Json::array();
    std::vector<std::pair<std::string, Json>> files;
    for (int i = 0; i < 14; ++i) {
      const std::string name = "Endless " + std::to_string(i);
      files.push_back({name + ".json", Json{{"type", "LevelScriptableObject"}, {"name", name},
                                            {"bugScriptableObjects", Json::array({"LadyBug"})}}});
      levels.push_back(name);
    }
    content.LoadAssets(files);
    Build(Json::parse(R"({"name": "Labels", "components": [{"type": "Canvas"}], "children": [
        {"name": "Clock", "components": [{"type": "Text"}]}, {"name": "Time", "components": [{"type": "Text"}]},
        {"name": "Best", "components": [{"type": "Text"}]}]})"));
    Json mode = Json::parse(R"({"name": "Endless", "components": [{"type": "InfiniteModeManager",
        "remainingTimeText": "/Labels/Clock", "timeText": "/Labels/Time"}]})");
    mode["components"][0]["spawnableLevels"] = levels;
    Build(mode);
    endless = InfiniteModeManager::Instance();
  }
  std::string Label(const std::string& name) { return world.Find("/Labels/" + name)->GetComponent<Engine::Text>()->text; }
  // Needs at least one active critter; front() of an empty list is undefined, so step first.
  Critter& FirstCritter() { return *game->GetActiveCritterArray().front(); }

  InfiniteModeManager* endless = nullptr;
  Engine::LogCapture log;
};

TEST_F(InfiniteModeTest, ARunWithNothingCaughtEndsAfterTenSecondsScoringTenThousandMilliseconds) {
  std::vector<float> ends;
  auto key = InfiniteModeManager::infiniteEnd.Subscribe([&](float t) { ends.push_back(t); });
  game->StartInfiniteMode();
  EXPECT_EQ(game->currentMode, GameModes::Infinite);
  Seconds(9.9f);
  EXPECT_TRUE(ends.empty());
  // 10 - 9.9 leaves a tenth of a second. Only the start of the label is compared, here and for the
  // time below, which leaves out whatever follows.
  EXPECT_EQ(Label("Clock").substr(0, 4), "0.10");
  Seconds(0.2f);
  key.Reset();
  ASSERT_EQ(ends.size(), 1u);
  // Time advances in whole frames, so the run may end up to one frame past ten seconds; the rest
  // of the margin is for float rounding.
  EXPECT_NEAR(ends[0], 10.0f, 1.0f / 60.0f + 1e-4f);
  EXPECT_EQ(Label("Time").substr(0, 8), "Time: 10");
  EXPECT_EQ(game->currentMode, GameModes::None);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Score uploaded with False")) << "submitted, with no services to take it";
}

TEST_F(InfiniteModeTest, ACatchAddsItsBonusAndOnlyInTheEndlessMode) {
  game->StartInfiniteMode();
  Step();
  // A known value in place of the running clock makes the sum exact: 3 + 5 = 8.
  endless->remainingTime = 3.0f;
  FirstCritter().OnCaptureSuccess();  // 1 hit point: caught, bonus 5
  EXPECT_FLOAT_EQ(endless->remainingTime, 8.0f);
  EXPECT_EQ(endless->totalCrittersCaptured, 1);

  // Ends the run and starts an ordinary level, where the same kind of catch must leave both the
  // clock and the count alone.
  endless->End(false);
  levels->SetupLevel(2);
  levels->Begin();
  Step();
  const float before = endless->remainingTime;
  FirstCritter().OnCaptureSuccess();
  EXPECT_FLOAT_EQ(endless->remainingTime, before) << "a catch in a level adds no time";
  EXPECT_EQ(endless->totalCrittersCaptured, 1);
}

TEST_F(InfiniteModeTest, TheTenthCatchMovesTheWindowToLevelFour) {
  game->StartInfiniteMode();
  for (int i = 0; i < 10; ++i) {
    Step();  // a fresh level walks in whenever the field is empty
    ASSERT_GT(game->GetActiveCritterCount(), 0);
    FirstCritter().OnCaptureSuccess();
  }
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Moving level pool to 4"));
  // The window is ten levels wide: 4 + 10 = 14 just fits the list.
  EXPECT_EQ(endless->windowStart(), 4) << "the next draws come from levels 4 to 13";
  for (int i = 0; i < 10; ++i) {
    Step();
    FirstCritter().OnCaptureSuccess();
  }
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Moving level pool to 5"));
  // Starting at 5 would need 15 levels and there are 14, so the start stays at 4 even though the
  // log names 5.
  EXPECT_EQ(endless->windowStart(), 4) << "past the list's end the last full window stays";
}

TEST_F(InfiniteModeTest, TheMenuSaysNotSignedInOrNotSetOrShowsTheBestTime) {
  // Built inactive, because the menu writes its label when it is switched on. The later off-and-on
  // pairs make it ask again.
  Build(Json::parse(R"({"name": "Menu", "active": false, "components": [{"type": "InfiniteModeMenu", "ScoreText": "/Labels/Best"}]})"));
  Engine::GameObject& menu = *world.Find("/Menu");
  menu.SetActive(true);
  Step();
  EXPECT_EQ(Label("Best"), "Not Signed In");

  auto& services = Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"});
  services.Authenticate({});
  // Services answer over the following frames, not inside the call, so each request is followed by
  // steps before its result is used.
  Step(2);
  menu.SetActive(false);
  menu.SetActive(true);
  Step(2);
  EXPECT_EQ(Label("Best"), "Not set");
  services.ReportScore("leaderboard_high_scores", 12500, {});
  Step(2);
  menu.SetActive(false);
  menu.SetActive(true);
  Step(2);
  EXPECT_EQ(Label("Best"), "12.50 s") << "the stored milliseconds, shown as every time is";
}

}  // namespace

namespace {

// One call serves three situations: it ends an endless run, ends a level as a loss (the flag is
// true), and does nothing when no game is on.
TEST_F(InfiniteModeTest, TheBackButtonEndsWhicheverGameIsOn) {
  game->StartInfiniteMode();
  Seconds(1.0f);
  game->GiveUp();
  EXPECT_EQ(game->currentMode, GameModes::None);
  EXPECT_FALSE(endless->enabled()) << "the endless run is over, its clock stopped";
  levels->SetupLevel(0);
  levels->Begin();
  std::vector<std::pair<int, bool>> ends;
  auto key = LevelManager::levelEnd.Subscribe([&](int level, bool died) { ends.emplace_back(level, died); });
  game->GiveUp();
  key.Reset();
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{0, true}}));
  game->GiveUp();  // in the menus: nothing
  EXPECT_EQ(game->currentMode, GameModes::None);
}

}  // namespace
