/*
 * Follows a critter through its life on the field: walking in, wandering, bouncing off the edges,
 * being looped or cutting the line, and coming back from the pool. Most tests place a species,
 * draw loops with the cursor or call the critter's handlers, let time pass and read the critter
 * and the game manager. Loops in one stroke share a combo that decides the damage, so whether the
 * finger is lifted between them matters. The capture and damage events are static, shared by all
 * critters, and carry the critter concerned.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/LadyBug.h"
#include "critters/SelfWandering.h"
#include "foundations/variables/BoolVariable.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;

using Engine::Vector2;

class CritterTest : public TestSupport::LevelField {};

TEST(CritterDamage, ALoopTakesOneThenHalfTheComboRoundedHalfToEven) {
  struct Case {
    int hp, combo;
    bool doubleDamage;
    int left;
  };
  const Case cases[] = {
      {3, 1, false, 2}, {2, 2, false, 1}, {5, 3, false, 4},   // 5 - 1.5 = 3.5 rounds to 4
      {4, 3, false, 2},                                        // 4 - 1.5 = 2.5 rounds to 2
      {4, 2, true, 2},  {4, 3, true, 1},  {3, 1, true, 2},    // double damage leaves the first loop at 1
      {10, 3, false, 8}, {9, 3, false, 8},                     // 8.5 -> 8, 7.5 -> 8
      {1, 3, false, 0},                                        // -0.5 rounds to 0: caught
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Critter::HitPointsAfterLoop(c.hp, c.combo, c.doubleDamage), c.left)
        << "hp " << c.hp << ", combo " << c.combo << (c.doubleDamage ? ", double damage" : "");
  }
}

// The finger stays down after each Loop because lifting it would reset the combo before it could
// be read. The first loop takes this critter from 3 hit points to 2.
TEST_F(CritterTest, LoopsInOneStrokeBuildTheComboAndLiftingTheFingerStartsItAgain) {
  Critter& bug = Place("ToughBug", {0, 0});
  Loop({0, 0}, 1.5f, 1, /*lift=*/false);
  EXPECT_EQ(bug.currentHealthPoints(), 2);
  EXPECT_EQ(bug.currentCombo, 1);
  cursor->InputEnd();
  EXPECT_EQ(bug.currentCombo, 0) << "a lifted finger ends the combo";

  // A new stroke starts at 1 again (2 -> 1), and its second turn is combo 2 (1 - 1 = 0).
  Loop({0, 0}, 1.5f, 2, /*lift=*/false);
  EXPECT_EQ(bug.currentCombo, 2);
  EXPECT_EQ(bug.currentHealthPoints(), 0);
  EXPECT_TRUE(bug.ShouldRemoveFromList());
  EXPECT_TRUE(cursor->CaptureObjects().empty()) << "the cursor lets a caught critter go";
}

// The two critters stand far enough apart that a loop round one leaves the other out. The spark
// colour runs from green to red with the share of health left: 2 of 3 gives red 1/3 and green 2/3,
// 0 of 1 gives pure red. The 1.9 hit points are cut down to 1, not rounded to 2.
TEST_F(CritterTest, AHitThrowsSparksCollouredByTheHealthLeft) {
  Critter& tough = Place("ToughBug", {0, 0});
  Critter& weak = Place("LadyBug", {3, 5});
  EXPECT_EQ(weak.maxHealthPoints(), 1) << "1.9 hit points are 1";
  auto* toughSparks = tough.gameObject().GetComponentInChildren<Engine::ParticleSystem>();
  auto* weakSparks = weak.gameObject().GetComponentInChildren<Engine::ParticleSystem>();

  Loop({0, 0}, 1.5f);
  EXPECT_EQ(toughSparks->particleCount(), 7);
  const Engine::Color twoThirds = toughSparks->startColor;
  EXPECT_NEAR(twoThirds.r, 1.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(twoThirds.g, 2.0f / 3.0f, 1e-5f);

  Loop({3, 5}, 1.5f);
  EXPECT_EQ(weakSparks->particleCount(), 7);
  EXPECT_EQ(weakSparks->startColor, (Engine::Color{1, 0, 0, 1})) << "caught at once: full red";
  EXPECT_EQ(weak.currentHealthPoints(), 0);
}

// Starts one unit beyond both edges, heading diagonally outwards. The bounds are 3.625 and 8, so
// with a width of 0.4 the critter must end at x = 3.225. A frame's walk at 1 unit a second is
// about 0.017, far above the tolerance, so the frame has to finish on the clamped spot.
TEST_F(CritterTest, TheEdgeBounceMirrorsOneAxisInACornerAndClampsBoth) {
  Critter& bug = Place("LadyBug", {0, 0});
  const Vector2 b = Critter::screenBounds();
  EXPECT_NEAR(b.x, 5.625f - 2.0f, 1e-4f);
  EXPECT_NEAR(b.y, 10.0f - 2.0f, 1e-4f);
  const float w = bug.objectWidth, h = bug.objectHeight();
  EXPECT_NEAR(w, 0.4f, 1e-4f);

  bug.activeAI = true;
  bug.transform().SetPosition({b.x + 1.0f, b.y + 1.0f});  // past the right and the top
  bug.transform().SetUp(Vector2{1, 1}.Normalized());
  const float speed = bug.movementSpeed();
  Step();
  const Vector2 up = bug.transform().up();
  EXPECT_NEAR(up.x, -std::sqrt(0.5f), 1e-4f) << "the right edge mirrors x";
  EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-4f) << "and leaves y for a later frame";
  EXPECT_NEAR(bug.transform().position().x, b.x - w, 1e-4f);
  EXPECT_NEAR(bug.transform().position().y, b.y - h, 1e-4f);
  EXPECT_GT(speed, 0.0f);
}

// Time ends the walk-in, not arrival: 3 s at 3.5 units a second cover 10.5 of the 12 units,
// leaving the critter near y = -1.5.
TEST_F(CritterTest, AWalkInHeadsForTheCentreAndSwitchesTheBehaviourOnAfterThreeSeconds) {
  Critter& bug = Place("LadyBug", {0, -12});
  bug.MoveCritterToPoint({0, 0});
  EXPECT_FALSE(bug.activeAI);
  EXPECT_NEAR(bug.transform().up().y, 1.0f, 1e-5f);
  Seconds(2.9f);
  EXPECT_FALSE(bug.activeAI);
  EXPECT_LT(bug.transform().position().y, -1.0f) << "3.5 units a second, from 12 below";
  // Allows up to 20 frames, a third of a second, so the test does not hang on the exact frame of
  // the switch.
  for (int frame = 0; frame < 20 && !bug.activeAI; ++frame) Step();
  EXPECT_TRUE(bug.activeAI);
  EXPECT_NEAR(bug.transform().position().y, -12.0f + 3.0f * 3.5f, 0.1f);
}

TEST_F(CritterTest, ACatchDuringTheWalkInStopsItAndTheBehaviourNeverComesOn) {
  Critter& bug = Place("LadyBug", {0, -9});
  bug.MoveCritterToPoint({0, 0});
  Seconds(1.0f);
  const Vector2 caughtAt = bug.transform().position();
  Loop(caughtAt, 1.5f);
  EXPECT_EQ(bug.currentHealthPoints(), 0);
  // An uninterrupted walk would cover 0.6 * 3.5 = 2.1 units here, well outside the 0.2 allowed for
  // the shake.
  Seconds(0.6f);
  EXPECT_NEAR(bug.transform().position().y, caughtAt.y, 0.2f) << "the walk-in stopped (only the shake moved it)";
  EXPECT_FALSE(bug.activeAI);
  // By now more than 4.6 s have passed since the walk-in began, so its 3 s switch would have
  // shown.
  Seconds(3.0f);
  EXPECT_FALSE(bug.activeAI) << "the cut-short walk-in never switched the behaviour on";
  EXPECT_FALSE(bug.gameObject().activeSelf()) << "the net carried it off";
}

// The handlers run in the order of the calls, the cut first and then the catch. The game manager
// drops the caught critter from its active ones and records its species, not the critter itself.
TEST_F(CritterTest, TheEventsNameTheCritterAndACutCostsALife) {
  std::vector<std::string> heard;
  auto caught = Critter::critterCaptureDelegate.Subscribe([&](Critter* c) { heard.push_back("caught " + c->GetStatsName()); });
  auto cut = Critter::critterDealDamageDelegate.Subscribe([&](Critter* c) { heard.push_back("cut by " + c->GetStatsName()); });
  Critter& bug = Place("LadyBug", {1, 1});
  game->ResetHealth();
  Engine::LogCapture log;  // in the menus a cut only warns
  bug.OnLineBreak();
  EXPECT_EQ(game->currentPlayerLives(), 2);
  bug.OnCaptureSuccess();
  EXPECT_EQ(heard, (std::vector<std::string>{"cut by LadyBug", "caught LadyBug"}));
  EXPECT_EQ(game->GetActiveCritterCount(), 0);
  ASSERT_EQ(game->GetLastCrittersCaught().size(), 1u);
  EXPECT_EQ(game->GetLastCrittersCaught()[0], Species("LadyBug"));
  // The delegates are static and the handlers write to a local vector, so both subscriptions are
  // dropped before that vector goes.
  caught.Reset();
  cut.Reset();
}

// The species is found by the name inside its JSON, "StrayBug", not by its file name. Each spawn
// must give a separate object and its own warning, hence two spawns and a count of 2.
TEST_F(CritterTest, ASpeciesWithNoPoolEntryStillSpawnsWithAWarningEachTime) {
  content.LoadAssets({{"Stray.json", Json::parse(R"({"type": "Template", "name": "Stray", "tag": "Untagged",
                          "components": [{"type": "CircleCollider2D", "radius": 0.3}, {"type": "LadyBug"}]})")},
                      {"StrayData.json", Json::parse(R"({"type": "CritterData", "name": "StrayBug", "prefabBug": "Stray",
                          "totalHealthPoints": 2})")}});
  Engine::LogCapture log;
  Critter* first = content.Find<CritterData>("StrayBug")->SpawnBug();
  Critter* second = content.Find<CritterData>("StrayBug")->SpawnBug();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->gameObject().name(), "StrayBug") << "a critter takes its species' name";
  EXPECT_EQ(first->currentHealthPoints(), 2);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No Object pool exists for Untagged"), 2);
}

// Three loops in one stroke take 1, 1 and 1.5 from 3 hit points, which ends at 0. The second
// species gets the very same object back, so whatever the first left behind has to be replaced:
// hit points, combo, species data, layer and the behaviour switch.
TEST_F(CritterTest, APooledCritterComesBackFresh) {
  Critter& bug = Place("ToughBug", {0, 0});
  Loop({0, 0}, 1.5f, 3);
  ASSERT_EQ(bug.currentHealthPoints(), 0);
  Seconds(1.6f);
  ASSERT_FALSE(bug.gameObject().activeSelf());
  Critter* again = Species("LadyBug")->SpawnBug();
  EXPECT_EQ(again, &bug) << "the first free copy of the pool";
  EXPECT_EQ(again->currentHealthPoints(), 1);
  EXPECT_EQ(again->currentCombo, 0);
  EXPECT_TRUE(again->activeAI);
  EXPECT_EQ(again->critterData, Species("LadyBug"));
  EXPECT_EQ(again->gameObject().layer(), 8);
}

// Rotation is counted anticlockwise from up, so 90 faces left and a direction to the right is -90.
// A zero direction gives 0. The checks at 2.9 s and 3.1 s bracket the change of heading.
TEST_F(CritterTest, ALadyBugKeepsItsWalkInHeadingForThreeSecondsThenWanders) {
  Critter& bug = Place("LadyBug", {0, 0});
  bug.transform().SetRotation(90.0f);  // heading left
  bug.activeAI = true;
  Seconds(2.9f);
  EXPECT_NEAR(bug.transform().rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(bug.transform().position().x, -2.9f, 0.05f) << "1 unit a second along its heading";
  Seconds(0.2f);
  EXPECT_GT(std::fabs(bug.transform().rotation() - 90.0f), 1e-3f) << "a new heading after 3 seconds";
  EXPECT_FLOAT_EQ(SelfWandering::HeadingDegrees({0, 0}), 0.0f);
  EXPECT_NEAR(SelfWandering::HeadingDegrees({1, 0}), -90.0f, 1e-3f);
}

// The position is 0.1 from the right bound, so a 5-unit probe leaves the field once d.x exceeds
// 0.1 / 5 = 0.02.
TEST_F(CritterTest, AWanderingHeadingThatWouldLeaveTheFieldIsFlipped) {
  const Vector2 b = Critter::screenBounds();
  for (int i = 0; i < 200; ++i) {
    const Vector2 d = SelfWandering::PickDirection({b.x - 0.1f, 0.0f}, 5.0f);
    EXPECT_LE(d.x, 0.02f) << "a probe five units to the right is always outside";
  }
}

}  // namespace
