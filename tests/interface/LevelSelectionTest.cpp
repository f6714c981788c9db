/*
 * Plays the field's levels and checks which one the selection screen shows, how far browsing can
 * go, and when the tutorial stops appearing. Tests open and close the screen by switching its
 * object on and off, with wins in between, because opening is when it picks a level and sets it
 * up. That set-up level is the one Win() then plays. Levels are indexed from 0 while captions
 * count from 1, and maxPlayableLevel is the highest unlocked index until the last win takes it one
 * past the end.
 */
#include <string>

#include <gtest/gtest.h>

#include "interface/TutorialHandler.h"
#include "interface/ViewSelectedLevel.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;

// The selection screen over the field's three levels, switched off until a test opens it.
class LevelSelectionTest : public TestSupport::LevelField {
 protected:
  LevelSelectionTest() {
    Build(Json::parse(R"({"name": "Select", "active": false,
        "components": [{"type": "ViewSelectedLevel", "text": "/Select/Caption"}],
        "children": [{"name": "Caption", "components": [{"type": "Text"}]}]})"));
  }
  ViewSelectedLevel& Screen() { return *world.Find("/Select")->GetComponent<ViewSelectedLevel>(); }
  std::string Caption() { return world.Find("/Select/Caption")->GetComponent<Engine::Text>()->text; }
  void Open() { world.Find("/Select")->SetActive(true); }
  void Close() { world.Find("/Select")->SetActive(false); }
  /// Plays the level set up now and wins it.
  void Win() {
    levels->Begin();
    // Repeats the capture until the critter has no health left, so tougher critters are beaten
    // too. A capture that took no health would keep this loop running for ever.
    for (Critter* c : game->GetActiveCritterArray()) {
      while (c->currentHealthPoints() > 0) c->OnCaptureSuccess(), c->OnCaptureMiss();
    }
    Step();
  }
};

TEST_F(LevelSelectionTest, WithNothingWonTheScreenShowsLevelOneAndTheButtonsDoNothing) {
  Open();
  EXPECT_EQ(Caption(), "Level 1");
  EXPECT_EQ(levels->activeBugList.size(), 1u) << "level 1's critter walks in behind the screen";
  // Index 0 is both the first level and the only one unlocked, so neither direction has anywhere
  // to go.
  Screen().IncrementLevel();
  Screen().DecrementLevel();
  EXPECT_EQ(Screen().level, 0);
  EXPECT_EQ(Caption(), "Level 1");
}

TEST_F(LevelSelectionTest, AFirstWinOpensTheScreenOnTheLevelItUnlocked) {
  Open();
  Close();
  Win();  // level 1, index 0: index 1 unlocked
  Open();
  EXPECT_EQ(Caption(), "Level 2");
  EXPECT_EQ(levels->currentLevelNumber, 1);
  EXPECT_EQ(levels->activeBugList.size(), 2u);
  Screen().IncrementLevel();
  EXPECT_EQ(Screen().level, 1) << "level 3 is still locked";
  Screen().DecrementLevel();
  EXPECT_EQ(Caption(), "Level 1");
  EXPECT_EQ(levels->currentLevelNumber, 0) << "browsing sets the level up";
}

TEST_F(LevelSelectionTest, ReplayingAnOldLevelReturnsToTheLevelShownBefore) {
  // Set before the first opening, in place of two real wins.
  levels->maxPlayableLevel = 2;
  Open();  // wakes on the highest playable: index 2
  EXPECT_EQ(Caption(), "Level 3");
  // Two steps down from index 2 set up index 0, which is the level Win() replays.
  Screen().DecrementLevel();
  Screen().DecrementLevel();
  Close();
  Win();  // replays index 0: nothing new unlocked
  Open();
  // The replay leaves maxPlayableLevel at 2, and the screen must not jump back up to it.
  EXPECT_EQ(Caption(), "Level 1");
}

TEST_F(LevelSelectionTest, WinningTheLastLevelKeepsTheScreenOnIt) {
  levels->maxPlayableLevel = 2;
  Open();
  Close();
  Win();  // index 2, the last: maxPlayableLevel becomes 3, the number of levels
  ASSERT_EQ(levels->maxPlayableLevel, 3);
  Open();
  // With three levels the last index is 2, so a maximum of 3 can't be shown as it is; the screen
  // has to stay on index 2.
  EXPECT_EQ(Caption(), "Level 3");
  Screen().IncrementLevel();
  EXPECT_EQ(Screen().level, 2);
}

TEST_F(LevelSelectionTest, TheTutorialStaysUntilItIsFinishedAfterTheFirstWin) {
  // The pages start the wrong way round, page 2 on and page 1 off, so opening has to set both.
  Build(Json::parse(R"({"name": "Tutorial", "active": false,
      "components": [{"type": "TutorialHandler", "tutorial1": "/Tutorial/Page 1", "tutrial2": "/Tutorial/Page 2"}],
      "children": [{"name": "Page 1", "active": false}, {"name": "Page 2"}]})"));
  Engine::GameObject& tutorial = Object("/Tutorial");
  auto& handler = *tutorial.GetComponent<TutorialHandler>();
  tutorial.SetActive(true);  // a fresh install
  // The default of -1 tells a missing key from a stored 0: opening has already written the value.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("tutorial", -1), 0);
  EXPECT_TRUE(Object("/Tutorial/Page 1").activeSelf());
  EXPECT_FALSE(Object("/Tutorial/Page 2").activeSelf());
  handler.NextScreen();
  EXPECT_TRUE(Object("/Tutorial/Page 2").activeSelf());

  handler.TutDone();  // before any win: closed, not done
  EXPECT_FALSE(tutorial.activeSelf());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("tutorial", -1), 0);
  tutorial.SetActive(true);
  EXPECT_TRUE(tutorial.activeSelf());
  EXPECT_TRUE(Object("/Tutorial/Page 1").activeSelf()) << "shown again from its first page";

  // Stands in for the first win, which is what lets TutDone() store 1.
  levels->maxPlayableLevel = 1;
  handler.TutDone();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("tutorial", -1), 1);
  // No frame runs before the check, so the tutorial has to switch itself off while it is being
  // switched on.
  tutorial.SetActive(true);
  EXPECT_FALSE(tutorial.activeSelf()) << "never again";
}

}  // namespace
