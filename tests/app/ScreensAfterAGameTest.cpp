/*
 * Drives the main scene from the menu into runs and levels and back, then checks what is left
 * behind on screen. The fixture's helpers click through the panels and advance time between
 * clicks, and they start from the menu, so a test has to be back there before calling one. Some
 * tests judge by which panels show and how many critters exist, others by comparing pixels of
 * rendered pictures. State carries over within a test, which is the point: each check depends on
 * what was played before it.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/Critter.h"
#include "gameflow/GameManager.h"
#include "platform/render/SpriteRenderer.h"
#include "support/MainScene.h"

namespace {

using TestSupport::MainScene;

class ScreensAfterAGameTest : public MainScene {
 protected:
  int CrittersOnTheField() { return static_cast<int>(world().FindObjectsOfType<Critter>().size()); }

  void PlayAnEndlessRunToTheEnd() {
    Click("/Canvas/Panels/Menu/Card/Endless");
    Seconds(0.6);
    Click("/Canvas/Panels/Endless/Card/Start");
    DismissCritterCards();
    Seconds(10.5);  // nothing caught: the clock runs out
    // A fatal assertion leaves only this helper, not the test that called it, so after a failure
    // here the caller's remaining clicks still run and may fail too.
    ASSERT_TRUE(Showing("/Canvas/Panels/Endless Over"));
  }

  // Starts whichever level the level select has chosen, unlike LoseLevel, which sets one itself.
  void StartTheShownLevel() {
    Click("/Canvas/Panels/Menu/Card/Play");
    Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
    Click("/Canvas/Panels/Level Select/Start");
    Seconds(0.6);
  }

  void LoseLevel(int index) {
    Click("/Canvas/Panels/Menu/Card/Play");
    Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
    // Comes after Play and before Start, so that this index is the level started, whatever the
    // panel had chosen.
    Call("/Game", "LevelManager.SetupLevel", {index});
    Click("/Canvas/Panels/Level Select/Start");
    Seconds(3.5);
    for (int i = 0; i < 3; ++i) Call("/Game", "GameManager.TakeDamage");
    Seconds(0.6);
    ASSERT_TRUE(Showing("/Canvas/Panels/Lost"));
  }
};

TEST_F(ScreensAfterAGameTest, TheEndlessClockShowsInARunAndNowhereElse) {
  EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Clock")) << "before any run";
  Click("/Canvas/Panels/Menu/Card/Endless");
  Seconds(0.6);
  Click("/Canvas/Panels/Endless/Card/Start");
  DismissCritterCards();
  Seconds(1.0);
  EXPECT_TRUE(Showing("/Canvas/Panels/Gameplay/Clock")) << "the run's own clock";
  // With the second already waited this makes 10.5 seconds, the same time PlayAnEndlessRunToTheEnd
  // allows, so the game-over panel is up for the next click.
  Seconds(9.5);
  Click("/Canvas/Panels/Endless Over/Card/Menu");
  Seconds(0.6);
  StartTheShownLevel();
  EXPECT_TRUE(Showing("/Canvas/Panels/Gameplay"));
  EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Clock")) << "a level after an endless run";
  Call("/Game", "LevelManager.RetryLevel");
  Step();
  EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Clock")) << "and after a restart of the level";
}

TEST_F(ScreensAfterAGameTest, EveryScreenThatLeavesAnEndlessRunLeavesAnEmptyField) {
  PlayAnEndlessRunToTheEnd();
  // Without this count the zeros below would prove nothing, since a run that never spawned a
  // critter would pass them too.
  EXPECT_GT(CrittersOnTheField(), 0) << "the game-over panel still shows the run's critters";
  Click("/Canvas/Panels/Endless Over/Card/Menu");
  Step();
  EXPECT_EQ(CrittersOnTheField(), 0) << "the menu";
  Click("/Canvas/Panels/Menu/Card/Shop");
  Seconds(2.0);
  EXPECT_EQ(CrittersOnTheField(), 0) << "the shop";
  Click("/Canvas/Panels/Shop/Back");
  Seconds(0.6);

  PlayAnEndlessRunToTheEnd();
  Click("/Canvas/Panels/Endless Over/Card/Best times");
  Seconds(2.0);
  EXPECT_TRUE(Showing("/Canvas/Panels/Leaderboard"));
  EXPECT_EQ(CrittersOnTheField(), 0) << "the best times";
}

TEST_F(ScreensAfterAGameTest, TheMenusShowTheirOwnGroundAfterALevelOnAnother) {
  // The margin beside each menu's card, where only the ground and its frame show, as a
  // fresh start shows it and after a level played on another ground.
  const char* screens[] = {"Menu", "Settings", "Shop", "Leaderboard"};
  // Returns one mean colour per entry of screens, in the same order, so two results can be
  // compared index by index. It ends on the menu because LoseLevel begins by clicking a button
  // there.
  const auto margins = [&] {
    std::vector<Engine::OffscreenTarget::Pixel> out;
    for (const char* screen : screens) {
      Call(std::string("/Canvas/Panels/") + screen, "UIPanelTween.Solo");
      Seconds(0.6);
      const auto picture = Picture();
      out.push_back(Mean(*picture, 0, 150, 20, 180));
    }
    Call("/Canvas/Panels/Menu", "UIPanelTween.Solo");
    Seconds(0.6);
    return out;
  };
  // Sums the differences of the three channels: (100, 120, 80) against (98, 121, 83) gives 2 + 1 +
  // 3 = 6, which the last check still accepts.
  const auto apart = [](auto a, auto b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  const auto fresh = margins();
  LoseLevel(4);  // autumn leaves on soil, by evening light
  const auto level = Mean(*Picture(), 0, 150, 20, 180);
  // Guards the comparison that follows: if the level looked like the menu, a ground left behind by
  // it would go unnoticed.
  EXPECT_GT(apart(level, fresh[0]), 60) << "the level's ground differs plainly from the meadow";
  Click("/Canvas/Panels/Lost/Card/Menu");
  Seconds(0.6);
  const auto after = margins();
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_LE(apart(after[i], fresh[i]), 6) << screens[i] << ": " << int(after[i].r) << "," << int(after[i].g) << ","
                                            << int(after[i].b) << " against " << int(fresh[i].r) << ","
                                            << int(fresh[i].g) << "," << int(fresh[i].b);
}

TEST_F(ScreensAfterAGameTest, PanelsWithTextHideWhatWalksBehindThem) {
  // A critter's picture right behind the middle of each panel's card, then taken away: the
  // card looks the same either way.
  auto& bug = world().CreateObject("Behind");
  auto& drawer = bug.AddComponent<Engine::SpriteRenderer>();
  drawer.sprite = "critters/ladybug_walk_0";
  drawer.sortingLayer = "Critters";
  bug.transform().SetLocalScale({3.0f, 3.0f});
  for (const char* panel : {"Won", "Lost", "Leaderboard", "Endless Over"}) {
    SCOPED_TRACE(panel);
    Call(std::string("/Canvas/Panels/") + panel, "UIPanelTween.Solo");
    Seconds(1.6);
    bug.transform().SetPosition({0.0f, 0.0f});
    const auto with = Picture();
    // Moved far aside rather than destroyed, with no time advanced by the test in between, so the
    // critter's place is the only thing it changes between the two pictures.
    bug.transform().SetPosition({40.0f, 0.0f});
    const auto without = Picture();
    int differing = 0;
    // Covers 80 by 80, or 6400, pixels of the card. A summed channel difference of up to 3 is
    // tolerated, but not one pixel beyond that.
    for (int y = 200; y < 280; ++y)
      for (int x = 95; x < 175; ++x) {
        const auto a = with->At(x, y), b = without->At(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3) ++differing;
      }
    EXPECT_EQ(differing, 0) << "pixels of the card that show the critter through it";
  }
}

}  // namespace
