/*
 * Plays the main scene through clicks, direct component calls and simulated seconds, and checks
 * what the player is told about a level: the line during play, the figures on the won panel, the
 * lock on the next arrow and the cards for new species. A test opens the level selection, begins a
 * level by its zero-based index and, where it needs a win, ends the level at once. The highest
 * playable level and the species already introduced carry over within a test, so later checks rest
 * on the steps before them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/LevelManager.h"
#include "gameflow/PauseMenu.h"
#include "interface/LevelStatus.h"
#include "interface/ViewSelectedLevel.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "support/MainScene.h"

namespace {

using TestSupport::MainScene;

class LevelInformationTest : public MainScene {
 protected:
  std::string TextOf(const std::string& path) { return world().Find(path)->GetComponent<Engine::Text>()->text; }
  LevelManager& Levels() { return *world().Find("/Game")->GetComponent<LevelManager>(); }
  ViewSelectedLevel& Chooser() {
    return *world().Find("/Canvas/Panels/Level Select/Chooser")->GetComponent<ViewSelectedLevel>();
  }
  // Must start from the main menu. The tutorial is switched off directly because it would
  // otherwise lie over the selection.
  void OpenLevelSelection() {
    Click("/Canvas/Panels/Menu/Card/Play");
    Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
    Seconds(0.6);
  }
  // SetupLevel takes the index whatever the chooser stands at, so a test can begin level 15 (index
  // 14) without winning the fourteen before it.
  void Begin(int index) {
    Call("/Game", "LevelManager.SetupLevel", {index});
    Click("/Canvas/Panels/Level Select/Start");
    Step();
  }
  // The false means the player did not die, so the end counts as a win. The wait gives the won
  // panel time to appear.
  void WinNow() {
    Call("/Game", "LevelManager.End", {false});
    Seconds(1.6);
  }
};

TEST_F(LevelInformationTest, TheLevelScreenSaysWhichLevelAndHowManyBugsAreLeft) {
  // The index counts from zero while the text counts from one, so 2 reads as "Level 3". A count of
  // one takes the singular "bug".
  EXPECT_EQ(LevelStatusText::Line(2, 4), "Level 3  \u00b7  4 bugs left");
  EXPECT_EQ(LevelStatusText::Line(0, 1), "Level 1  \u00b7  1 bug left");
  OpenLevelSelection();
  Begin(1);  // two ladybugs
  EXPECT_TRUE(Showing("/Canvas/Panels/Gameplay/Level Info"));
  EXPECT_EQ(TextOf("/Canvas/Panels/Gameplay/Level Info/Text"), LevelStatusText::Line(1, 2));
  Call("/Game", "GameManager.GiveUp");
  Seconds(0.6);
  Click("/Canvas/Panels/Given Up/Card/Menu");
  Seconds(0.6);
  Click("/Canvas/Panels/Menu/Card/Endless");
  Seconds(0.6);
  Click("/Canvas/Panels/Endless/Card/Start");
  Step(2);
  // Levels and endless runs share the Gameplay panel, so the line left by the level before must be
  // gone here.
  EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Level Info")) << "an endless run has its clock instead";
  EXPECT_TRUE(Showing("/Canvas/Panels/Gameplay/Clock"));
}

TEST_F(LevelInformationTest, TheWonPanelShowsTheLevelItsTimeAndTheHeartsLeft) {
  OpenLevelSelection();
  Begin(0);
  Seconds(2.5);
  Call("/Game", "GameManager.TakeDamage");  // one heart lost of three
  WinNow();
  ASSERT_TRUE(Showing("/Canvas/Panels/Won"));
  EXPECT_EQ(TextOf("/Canvas/Panels/Won/Card/Title"), "Level 1 done!");
  const std::string time = TextOf("/Canvas/Panels/Won/Card/Time");
  // Nine characters are "Time: " and "2.5". The second decimal is left out, so 2.52 passes as well
  // as 2.50.
  EXPECT_EQ(time.substr(0, 9), "Time: 2.5") << time;  // two and a half seconds, give or take a frame
  EXPECT_TRUE(time.ends_with(" s")) << time;
  std::vector<std::string> hearts;
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/Canvas/Panels/Won/Card/Hearts/" + std::to_string(i);
    // A slot that is not showing becomes "-" without its sprite being read. Three hearts with one
    // lost give two full, one empty and two dashes.
    hearts.push_back(Showing(path) ? world().Find(path)->GetComponent<Engine::Image>()->sprite : "-");
  }
  EXPECT_EQ(hearts, (std::vector<std::string>{"ui/heart", "ui/heart", "ui/heart_empty", "-", "-"}));

  // The three hearts stand centred on the row, and again on the next win: each showing starts
  // from the row's own slots, not from where the last one moved them.
  const auto heartsX = [&] {
    std::vector<float> x;
    for (int i = 0; i < 3; ++i)
      x.push_back(world().Find("/Canvas/Panels/Won/Card/Hearts/" + std::to_string(i))->GetComponent<Engine::RectTransform>()->anchoredPosition.x);
    return x;
  };
  const std::vector<float> first = heartsX();
  // On a centred row the outer hearts stand at opposite offsets, so their sum is zero whatever the
  // spacing.
  EXPECT_FLOAT_EQ(first[0] + first[2], 0.0f) << "centred";
  Click("/Canvas/Panels/Won/Card/Retry");
  Step();
  Seconds(2.5);
  WinNow();
  ASSERT_TRUE(Showing("/Canvas/Panels/Won"));
  EXPECT_EQ(heartsX(), first) << "the second win's hearts stand where the first's did";
}

TEST_F(LevelInformationTest, TheNextArrowIsLockedAtTheHighestLevelAndPlayOpensThere) {
  const std::string next = "/Canvas/Panels/Level Select/Top/Next";
  OpenLevelSelection();
  EXPECT_TRUE(Showing(next + "/Lock")) << "level 2 is not won into yet";
  EXPECT_FALSE(world().Find(next)->GetComponent<Engine::Button>()->interactable);
  // Win levels 1 to 3: the third one unlocks level 4.
  for (int level = 0; level < 3; ++level) {
    Begin(level);
    WinNow();
  }
  // Winning index 2 raises the highest playable index to 3.
  EXPECT_EQ(Levels().maxPlayableLevel, 3);
  Click("/Canvas/Panels/Won/Card/Menu");
  Seconds(0.6);
  OpenLevelSelection();
  EXPECT_EQ(Chooser().level, 3) << "Play opens at the highest unlocked level";
  EXPECT_TRUE(Showing(next + "/Lock"));
  Click("/Canvas/Panels/Level Select/Top/Previous");
  EXPECT_FALSE(Showing(next + "/Lock")) << "below the highest level the next one is open";
  EXPECT_TRUE(world().Find(next)->GetComponent<Engine::Button>()->interactable);
  // An old level replayed: Play still opens at the highest one.
  Click("/Canvas/Panels/Level Select/Top/Previous");
  // Two steps back from 3 leave the chooser at 1, so level 2 is replayed. Winning it must not pull
  // the highest level down to 2.
  Begin(Chooser().level);
  WinNow();
  Click("/Canvas/Panels/Won/Card/Menu");
  Seconds(0.6);
  OpenLevelSelection();
  EXPECT_EQ(Chooser().level, 3);
}

TEST_F(LevelInformationTest, ANewSpeciesGetsItsCardOnceWithTheGameStandingStill) {
  OpenLevelSelection();
  Begin(14);  // level 15: the first slater bug, with snails and a golden ladybug
  const std::string card = "/Canvas/Critter Card";
  auto& pause = *world().Find("/Canvas/Panels/Gameplay")->GetComponent<PauseMenu>();
  std::vector<std::string> shown;
  // The limit of five ends the loop if a card never closes, so the list comparison fails instead
  // of the test hanging.
  while (Showing(card) && shown.size() < 5) {
    shown.push_back(TextOf(card + "/Card/Title"));
    EXPECT_TRUE(pause.held()) << "the game stands still under the card";
    EXPECT_EQ(world().time().timeScale, 0.0f);
    Click(card + "/Card/Got it");
    Step();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Slater bug", "Snail", "Golden ladybug"}));
  EXPECT_FALSE(pause.held());
  EXPECT_EQ(world().time().timeScale, 1.0f);
  {
    // PlayerPrefs is called without naming a world, so the scope makes this test's world the
    // current one for the read.
    const Engine::World::Scope current(world());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("critterIntro_Snail"), 1) << "kept in the preferences";
  }
  Call("/Game", "LevelManager.RetryLevel");
  Step();
  EXPECT_FALSE(Showing(card)) << "each species' card shows once";
  Call("/Game", "GameManager.GiveUp");
  Seconds(0.6);
  // No ladybug card has come up in this test, only the golden ladybug's, so its absence here
  // cannot be put down to an earlier showing.
  Begin(0);
  EXPECT_FALSE(Showing(card)) << "the ladybug has the tutorial, not a card";
}

}  // namespace
