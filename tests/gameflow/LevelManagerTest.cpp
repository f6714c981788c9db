/*
 * Follows a level through its stages: set-up spawns critters outside the screen, Begin hands them
 * to the game and the cursor, and a win or a loss closes it. The fixture records each levelEnd
 * with its level index and death flag, so tests can check both the outcome and that it came only
 * once. A loss is reported inside the last hit, while a win is noticed on the next frame, which is
 * why tests step after CatchAll. Level indices start at 0, so index 0 is the level named "Level
 * 1".
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundations/variables/BoolVariable.h"
#include "interface/UIPanelTween.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;
using Engine::Vector2;

class LevelManagerTest : public TestSupport::LevelField {
 protected:
  LevelManagerTest() {
    endKey = LevelManager::levelEnd.Subscribe([this](int level, bool died) { ends.push_back({level, died}); });
    clearKey = LevelManager::ClearArtifacts.Subscribe([this] { ++clears; });
  }
  // The handlers write to this fixture's members, so they go before the base class dismantles the
  // world.
  void TearDown() override {
    endKey.Reset();
    clearKey.Reset();
    LevelField::TearDown();
  }
  /// Catches every critter of the level where it stands now.
  void CatchAll() {
    // A critter with several hit points needs several successes, so each is caught again until
    // none are left; one already at zero is passed over.
    for (Critter* c : game->GetActiveCritterArray()) {
      while (c->currentHealthPoints() > 0) c->OnCaptureSuccess(), c->OnCaptureMiss();
    }
  }
  std::vector<std::pair<int, bool>> ends;
  int clears = 0;
  Engine::Subscription endKey, clearKey;
};

TEST_F(LevelManagerTest, SettingUpALevelSpawnsItsCrittersJustBeyondTheEdgesWalkingIn) {
  levels->SetupLevel(2);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(levels->currentLevelNumber, 2);
  ASSERT_EQ(levels->activeBugList.size(), 3u);
  const Vector2 b = Critter::screenBounds();
  for (const auto& handle : levels->activeBugList) {
    const Critter* c = handle.Get();
    const Vector2 p = c->transform().position();
    // On the outline of a rectangle 4 units beyond the roaming bounds, 2 beyond the screen,
    // less the first step of the walk-in (3.5 units a second, one frame).
    constexpr float step = 3.5f / 60.0f + 1e-3f;
    // Taking absolute values folds four edges into two tests: left and right here, top and bottom
    // on the next line. One coordinate must lie on the outline, the other within its length.
    const bool onSide = std::fabs(std::fabs(p.x) - (b.x + 4.0f)) < step && std::fabs(p.y) <= b.y + 4.0f;
    const bool onEnd = std::fabs(std::fabs(p.y) - (b.y + 4.0f)) < step && std::fabs(p.x) <= b.x + 4.0f;
    EXPECT_TRUE(onSide || onEnd) << p.x << ", " << p.y;
    EXPECT_FALSE(c->activeAI) << "walking in";
    // The centre is the origin, so a critter's position points away from it, and a negative
    // product means facing inwards: at (10, 0) facing (-1, 0) gives -10.
    EXPECT_LT(Vector2::Dot(c->transform().up(), p), 0.0f) << "heading for the centre";
  }
  EXPECT_EQ(game->GetActiveCritterCount(), 0) << "not handed to the game until the level begins";

  levels->SetupLevel(0);
  EXPECT_EQ(levels->activeBugList.size(), 1u);
  // The search finds only critters that are switched on: one from the new level, none of the three
  // from before.
  EXPECT_EQ(world.FindObjectsOfType<Critter>().size(), 1u) << "the previous level's critters are switched off";
}

TEST_F(LevelManagerTest, ALevelDressesTheSceneAndItsLighting) {
  Build(Json::parse(R"({"name": "Ground", "components": [{"type": "SpriteRenderer"}]})"));
  Build(Json::parse(R"({"name": "Frame", "components": [{"type": "SpriteRenderer"}]})"));
  game->sceneBackgroundRenderer = world.Find("/Ground")->GetComponent<Engine::SpriteRenderer>()->handleAs<Engine::SpriteRenderer>();
  game->sceneForegroundRenderer = world.Find("/Frame")->GetComponent<Engine::SpriteRenderer>()->handleAs<Engine::SpriteRenderer>();
  levels->SetupLevel(0);
  EXPECT_EQ(game->sceneBackgroundRenderer->sprite, "levels/one");
  EXPECT_EQ(game->sceneForegroundRenderer->sprite, "levels/one_front");
}

TEST_F(LevelManagerTest, AnIndexOutsideTheListSpawnsNothingAndBeginRefuses) {
  // A good set-up first, so there are critters to clear and a level number that a refused index
  // must leave as it was.
  levels->SetupLevel(1);
  // The list has three levels, 0 to 2, so these are the nearest indices beyond either end.
  for (int bad : {3, -1}) {
    // A new capture for each index, so the second cannot pass on the first one's messages.
    Engine::LogCapture log;
    levels->SetupLevel(bad);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "Level Doesn't exist")) << bad;
    EXPECT_EQ(levels->currentLevelNumber, 1) << bad;
    EXPECT_TRUE(levels->activeBugList.empty()) << "the field was cleared first";
    levels->Begin();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Critters havent been set up!"));
    EXPECT_FALSE(levels->enabled());
    EXPECT_EQ(game->currentMode, GameModes::None);
  }
}

TEST_F(LevelManagerTest, WinningTheHighestLevelUnlocksTheNextOnce) {
  levels->SetupLevel(0);
  levels->Begin();
  EXPECT_EQ(game->currentMode, GameModes::levels);
  EXPECT_TRUE(cursor->gameObject().activeSelf());
  // Begin also passes the level's critters to the cursor as things it can catch.
  EXPECT_EQ(cursor->CaptureObjects().size(), 1u);
  Seconds(1.0f);
  CatchAll();
  Step();
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{0, false}}));
  EXPECT_EQ(levels->maxPlayableLevel, 1);
  EXPECT_EQ(game->currentMode, GameModes::None);
  EXPECT_FALSE(cursor->gameObject().activeSelf());
  // One second of play plus the single frame in which the win is noticed.
  EXPECT_NEAR(levels->levelRunTime, 1.0f + 1.0f / 60.0f, 1e-3f);
  EXPECT_EQ(levels->lastPlayedLevel->name(), "Level 1");

  // Retrying both sets up and begins the level, so its critters can be caught at once.
  levels->RetryLevel();
  CatchAll();
  Step();
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(levels->maxPlayableLevel, 1) << "winning an old level again unlocks nothing";
}

TEST_F(LevelManagerTest, LosingEndsWithTheDeathFlagAndUnlocksNothing) {
  Variable("DoubleDamage")->SetValue(true);
  levels->SetupLevel(1);
  levels->Begin();
  // Three hits use up the three lives of a level without the net. The checks that follow come
  // before any step, because the last hit itself ends the level.
  for (int hit = 0; hit < 3; ++hit) game->TakeDamage();
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_EQ(levels->maxPlayableLevel, 0);
  EXPECT_FALSE(Variable("DoubleDamage")->Value()) << "powerups last one level";
  EXPECT_FALSE(levels->enabled());
  Step();
  EXPECT_EQ(ends.size(), 1u) << "the critters left on the field do not win it afterwards";
  EXPECT_EQ(levels->activeBugList.size(), 2u) << "they stay until the next set-up";
}

TEST_F(LevelManagerTest, PlayNextLevelAfterTheLastShowsTheSelection) {
  // The selection panel starts hidden and the gameplay panel shown, so the swap at the end is
  // visible in both.
  Build(Json::parse(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Select", "active": false, "components": [{"type": "RectTransform"}, {"type": "UIPanelTween"}]},
      {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "UIPanelTween"}]}]})"));
  levels->levelSelectPanel = world.Find("/UI/Select")->GetComponent<UIPanelTween>()->handleAs<UIPanelTween>();
  levels->levelGameplayPanel = world.Find("/UI/Play")->GetComponent<UIPanelTween>()->handleAs<UIPanelTween>();
  levels->SetupLevel(1);
  levels->PlayNextLevel();
  EXPECT_EQ(levels->currentLevelNumber, 2);
  EXPECT_TRUE(levels->enabled()) << "level 3 is being played";
  CatchAll();
  Step();
  // Index 2 is the last level, so there is no next one: the number stays, nothing begins, and the
  // panels change places instead.
  levels->PlayNextLevel();
  EXPECT_EQ(levels->currentLevelNumber, 2);
  EXPECT_FALSE(levels->enabled());
  // Gives the panel animations time to finish before their active state is read.
  Seconds(0.6f);
  EXPECT_TRUE(world.Find("/UI/Select")->activeSelf());
  EXPECT_FALSE(world.Find("/UI/Play")->activeSelf());
}

TEST_F(LevelManagerTest, ACaughtCritterStillInItsNetIsLeftToIt) {
  levels->SetupLevel(0);
  levels->Begin();
  Critter* bug = levels->activeBugList[0].Get();
  // Puts the bug where the loop is about to be drawn instead of waiting for it to walk in.
  bug->transform().SetPosition({0, 0});
  Loop({0, 0}, 1.5f);
  Step();  // won
  levels->RetryLevel();  // straight away, while the net still carries it
  EXPECT_TRUE(bug->gameObject().activeSelf());
  Critter* fresh = levels->activeBugList[0].Get();
  // The caught bug is still switched on in its net, so the retry must not take it back for the new
  // level.
  EXPECT_NE(fresh, bug) << "the pool hands out another copy";
  // Long enough for the net to finish with the old bug. Only that one may be switched off; the new
  // level's critter must come through untouched.
  Seconds(1.6f);
  EXPECT_FALSE(bug->gameObject().activeSelf());
  EXPECT_TRUE(fresh->gameObject().activeSelf());
  EXPECT_EQ(fresh->gameObject().layer(), 8);
}

}  // namespace
