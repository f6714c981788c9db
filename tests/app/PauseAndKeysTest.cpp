/*
 * Checks that a paused game stands still, and that Escape, the pause panel and the confirm dialog
 * each lead to the right screen. The tests start a level or an endless run in the main scene,
 * pause it, let simulated seconds pass and compare clocks and positions with those noted before.
 * Those seconds still move the panels while the time scale is zero, which is why a panel can slide
 * in over a game that does not advance. Waits after a click or key give the panels time to finish
 * sliding before they are checked.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "critters/Critter.h"
#include "gameflow/GameManager.h"
#include "gameflow/InfiniteModeManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/PauseMenu.h"
#include "interface/UIPanelTween.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "support/MainScene.h"

namespace {

using TestSupport::MainScene;

class PauseAndKeysTest : public MainScene {
 protected:
  // Input is reached without naming a world, so this test's world is made current first. The step
  // then runs the frame in which the key is acted on.
  void Press(Engine::Key key) {
    const Engine::World::Scope current(world());
    Engine::Input::PressKey(key);
    Step();
  }
  // Starts from the main menu with a zero-based index, so 2 plays level 3. The tutorial is hidden
  // directly, as it would otherwise cover the selection.
  void StartLevel(int index) {
    Click("/Canvas/Panels/Menu/Card/Play");
    Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
    Call("/Game", "LevelManager.SetupLevel", {index});
    Click("/Canvas/Panels/Level Select/Start");
    Seconds(3.5);  // the critters have walked in
  }
  PauseMenu& Pause() { return *world().Find("/Canvas/Panels/Gameplay")->GetComponent<PauseMenu>(); }
  LevelManager& Levels() { return *world().Find("/Game")->GetComponent<LevelManager>(); }
  // Needs a critter in the scene, so call it only once a level has started. Comparing two readings
  // relies on the list beginning with the same critter both times.
  Engine::Vector2 FirstCritter() { return world().FindObjectsOfType<Critter>().front()->transform().position(); }
  std::string TextOf(const std::string& path) { return world().Find(path)->GetComponent<Engine::Text>()->text; }
  // Showing and not on its way out.
  bool Shown(const std::string& path) {
    // A panel sliding out still counts as showing, so its tween is asked as well. The path must
    // therefore name an object with a UIPanelTween.
    return Showing(path) && !world().Find(path)->GetComponent<UIPanelTween>()->hiding();
  }
};

TEST_F(PauseAndKeysTest, PausingStopsTheGameUntilItResumesByKeyOrPanel) {
  StartLevel(0);
  struct Way {
    const char* what;
    std::function<void()> pause;
    std::function<void()> resume;
  };
  const std::vector<Way> ways = {
      {"the back button and the panel's Resume", [&] { Click("/Canvas/Panels/Gameplay/Back"); },
       [&] { Click("/Canvas/Panels/Pause/Card/Resume"); }},
      {"Escape, twice", [&] { Press(Engine::Key::Escape); }, [&] { Press(Engine::Key::Escape); }},
      {"P, twice", [&] { Press(Engine::Key::P); }, [&] { Press(Engine::Key::P); }},
      {"the window losing the player, then Resume",
       [&] {
         const Engine::World::Scope current(world());
         Engine::Application::FocusChanged.Raise(false);
         Engine::Application::FocusChanged.Raise(true);  // coming back does not resume by itself
       },
       [&] { Click("/Canvas/Panels/Pause/Card/Resume"); }},
  };
  // The ways share one level, so each has to leave the game running again for the next one to
  // pause.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    way.pause();
    Step();
    ASSERT_TRUE(Pause().paused());
    EXPECT_EQ(world().time().timeScale, 0.0f);
    // Read after the pause has taken hold. From then on a time scale of zero adds nothing, so the
    // checks below can ask for exact equality.
    const Engine::Vector2 at = FirstCritter();
    const float runTime = Levels().levelRunTime;
    Seconds(2.0);
    EXPECT_TRUE(Shown("/Canvas/Panels/Pause")) << "the panel slides in while the game stands still";
    EXPECT_EQ(FirstCritter(), at) << "the critters wait";
    EXPECT_EQ(Levels().levelRunTime, runTime) << "and so does the level's clock";
    EXPECT_FALSE(world().Find("/Cursor")->activeSelf()) << "no line is drawn under the panel";
    way.resume();
    // Long enough for the panel to slide away and for the critter to move off the position noted
    // during the pause.
    Seconds(0.6);
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(world().time().timeScale, 1.0f);
    EXPECT_FALSE(Showing("/Canvas/Panels/Pause"));
    EXPECT_TRUE(world().Find("/Cursor")->activeSelf());
    EXPECT_NE(FirstCritter(), at) << "the game runs on";
  }
}

TEST_F(PauseAndKeysTest, RestartPlaysTheLevelAgainAndGivingUpAsksFirstThenSaysSo) {
  std::vector<std::pair<int, bool>> ends;
  // The event belongs to the class, not to one manager, so the subscription needs no instance. It
  // records the zero-based level and whether the player died, and should stay silent through the
  // restart.
  auto key = LevelManager::levelEnd.Subscribe([&](int level, bool died) { ends.emplace_back(level, died); });
  StartLevel(2);
  Click("/Canvas/Panels/Gameplay/Back");
  Seconds(0.6);
  Click("/Canvas/Panels/Pause/Card/Restart");
  Step();
  EXPECT_FALSE(Pause().paused());
  EXPECT_TRUE(Levels().enabled()) << "the level plays again";
  // Only one step has passed since the restart, while the level before it had run for more than
  // three seconds, so a clock that was not reset would fail here.
  EXPECT_LT(Levels().levelRunTime, 0.1f) << "from its start";
  EXPECT_TRUE(ends.empty()) << "a restart is not a level end";

  Seconds(1.0);
  Click("/Canvas/Panels/Gameplay/Back");
  Click("/Canvas/Panels/Pause/Card/Give up");
  Step();
  EXPECT_TRUE(Showing("/Canvas/Confirm")) << "giving up is asked about first";
  EXPECT_EQ(TextOf("/Canvas/Confirm/Card/Title"), "Give up?");
  Press(Engine::Key::Escape);  // the dialog in front says no
  EXPECT_FALSE(Showing("/Canvas/Confirm"));
  EXPECT_TRUE(Pause().paused()) << "and the game stays paused";
  EXPECT_TRUE(ends.empty());

  Click("/Canvas/Panels/Pause/Card/Give up");
  Click("/Canvas/Confirm/Card/Yes");
  Seconds(1.6);
  // Giving up raises the same died flag as a lost level. What tells the two apart for the player
  // is the panel, checked next.
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{2, true}})) << "the level ends, not won";
  EXPECT_TRUE(Shown("/Canvas/Panels/Given Up"));
  EXPECT_EQ(TextOf("/Canvas/Panels/Given Up/Card/Title"), "Level given up");
  EXPECT_FALSE(Showing("/Canvas/Panels/Lost")) << "nothing about keeping the line off the bugs";
  EXPECT_FALSE(Pause().paused());
  EXPECT_EQ(world().time().timeScale, 1.0f);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Level 3 given up"));
  key.Reset();
}

TEST_F(PauseAndKeysTest, AnEndlessRunPausesAndIsGivenUpWithItsTime) {
  Click("/Canvas/Panels/Menu/Card/Endless");
  Seconds(0.6);
  Click("/Canvas/Panels/Endless/Card/Start");
  // A card for a new species holds the game still, so the cards must go before the two seconds of
  // play can count.
  DismissCritterCards();
  Seconds(2.0);
  Press(Engine::Key::P);
  const auto& endless = *world().Find("/Game")->GetComponent<InfiniteModeManager>();
  // A copy of the value, while endless is a reference to the live component, so the later
  // comparison reads the clock afresh.
  const float left = endless.remainingTime;
  Seconds(3.0);
  EXPECT_EQ(endless.remainingTime, left) << "the clock stops with the game";
  Click("/Canvas/Panels/Pause/Card/Give up");
  Click("/Canvas/Confirm/Card/Yes");
  Seconds(1.6);
  EXPECT_TRUE(Shown("/Canvas/Panels/Endless Over"));
  EXPECT_EQ(TextOf("/Canvas/Panels/Endless Over/Card/Title"), "Run given up");
  // Two seconds were played and three spent paused. If the pause counted, this would read "Time:
  // 5"; the decimals are left open for a frame more or less.
  EXPECT_EQ(TextOf("/Canvas/Panels/Endless Over/Card/Time").substr(0, 7), "Time: 2");
}

TEST_F(PauseAndKeysTest, EscapeGoesBackOnEveryScreenAndClosesAPopupFirst) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    const char* after;  // what shows once Escape is pressed
  };
  const std::string panels = "/Canvas/Panels/";
  // The button path is captured by value because the string passed in is a temporary, gone by the
  // time the stored function runs.
  const auto via = [&](const std::string& button) { return [this, button] { Click(button); }; };
  const std::vector<Case> cases = {
      {"settings", via(panels + "Menu/Card/Settings"), "Menu"},
      {"shop", via(panels + "Menu/Card/Shop"), "Menu"},
      {"best times", via(panels + "Menu/Card/Leaderboard"), "Menu"},
      {"endless menu", via(panels + "Menu/Card/Endless"), "Menu"},
      {"level selection",
       [&] {
         Click(panels + "Menu/Card/Play");
         Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
       },
       "Menu"},
      {"won", [&] { Call(panels + "Won", "UIPanelTween.Solo"); }, "Menu"},
      {"lost", [&] { Call(panels + "Lost", "UIPanelTween.Solo"); }, "Menu"},
      {"game over", [&] { Call(panels + "Endless Over", "UIPanelTween.Solo"); }, "Menu"},
      {"the shop's popup",
       [&] {
         Click(panels + "Menu/Card/Shop");
         Click(panels + "Shop/Tabs/Powerups");
         Click(panels + "Shop/Card/Item 0/Buy");
       },
       "Shop"},
  };
  // Each open function starts from the main menu, which the end of the loop body brings back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.open();
    Seconds(1.6);
    Press(Engine::Key::Escape);
    Seconds(1.6);
    EXPECT_TRUE(Shown(panels + c.after));
    // Both popups are checked, so it does not matter which of them the purchase brought up. Escape
    // must close it and leave the shop itself open.
    EXPECT_FALSE(Showing("/Canvas/Panels/Shop/Bought") || Showing("/Canvas/Panels/Shop/Short"));
    // Needed above all after the popup case, where a single Escape leaves the shop on screen
    // instead of the menu.
    Call(panels + "Menu", "UIPanelTween.Solo");
    Seconds(0.6);
  }
  // The tutorial over the level selection closes first, then the selection goes back.
  Click(panels + "Menu/Card/Play");
  Seconds(0.6);
  ASSERT_TRUE(Showing("/Canvas/Tutorial"));
  Press(Engine::Key::Escape);
  EXPECT_FALSE(Showing("/Canvas/Tutorial"));
  // One press may close only the front layer, so the selection must still be there and not be
  // sliding out.
  EXPECT_TRUE(Shown(panels + "Level Select"));
  Press(Engine::Key::Escape);
  Seconds(0.6);
  EXPECT_TRUE(Shown(panels + "Menu"));

  // On the main menu it asks whether to leave; no stays.
  Press(Engine::Key::Escape);
  EXPECT_TRUE(Showing("/Canvas/Confirm"));
  // The same dialog object also asks about giving up, so the title shows which question is being
  // put.
  EXPECT_EQ(TextOf("/Canvas/Confirm/Card/Title"), "Leave the garden?");
  Press(Engine::Key::Escape);
  EXPECT_FALSE(Showing("/Canvas/Confirm"));
  // Escape in the dialog counts as no, so the program must not have been asked to end.
  EXPECT_FALSE(Engine::Application::QuitRequested());
}

}  // namespace
