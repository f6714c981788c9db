/*
 * Drives critters through their animator states by placing a species, setting animator flags or
 * calling an attack, stepping the world and then reading position, rotation and flags back. The
 * timing checks count frames of a sixtieth of a second, so Step(6) is 0.1 s. Flags such as Attack
 * are shared between the states and the critters' own code, which is why several tests clear one
 * by hand and watch whether it comes back.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "critters/CritterStates.h"
#include "critters/FireAntCritter.h"
#include "critters/SelfWandering.h"
#include "platform/core/Transform.h"
#include "support/MixedField.h"

namespace {

using Engine::Vector2;

class CritterStatesTest : public TestSupport::MixedField {};

// Brings the rotation into one turn from 0 to 360. fmod keeps the sign, so -180 would stay -180
// and not compare equal to 180 without the added turn.
float Turn(const Critter& c) {
  const float r = std::fmod(c.transform().rotation(), 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

TEST_F(CritterStatesTest, AWanderProbeOutsideTheFieldTurnsTheHeadingBackAndNoDirectionMeansNoTurn) {
  // Half a unit from the right edge, a 2-unit probe leaves the field for any x above 0.25:
  // such a heading is flipped, so none points that far right, and some point well left.
  const Vector2 nearEdge{Critter::screenBounds().x - 0.5f, 0.0f};
  // The headings are drawn at random, so the limit is checked over many draws.
  bool sawFlip = false;
  for (int i = 0; i < 200; ++i) {
    const Vector2 d = SelfWandering::PickDirection(nearEdge, WanderState::distanceCheck);
    EXPECT_LE(d.x, 0.25f + 1e-5f) << "draw " << i;
    sawFlip = sawFlip || d.x < -0.25f;
  }
  EXPECT_TRUE(sawFlip);

  // The critter starts at 75 degrees so that the result shows: a zero direction sets the rotation
  // to 0, facing up, and does not leave the old heading.
  Critter& bug = PlaceRunning("Runner", {0, 0}, 75.0f);
  CritterStates::TurnToward(bug, Vector2::zero());
  EXPECT_FLOAT_EQ(bug.transform().rotation(), 0.0f);
  EXPECT_NEAR(bug.transform().up().y, 1.0f, 1e-5f);
}

TEST_F(CritterStatesTest, ARollHeadsAtTheFingerAsItStartsAndKeepsThatHeading) {
  Critter& slater = PlaceRunning("SlaterBug", {0, 2});
  cursor->transform().SetPosition({0, -4});  // straight below
  AnimatorOf(slater).SetBool("ChargeAttack", true);  // what a loop round it does
  Step(12);  // the charge's 0.1 s wind-up, then the roll
  Engine::Animator& animator = AnimatorOf(slater);
  ASSERT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Roll");
  EXPECT_TRUE(animator.GetBool("RollingAnimation"));
  EXPECT_NEAR(Turn(slater), 180.0f, 0.01f);

  cursor->transform().SetPosition({4, 2});  // the finger moves off to the side
  // Thirty frames are 0.5 s, so the roll should cover 3 * 0.5 = 1.5 units down and none sideways,
  // although the finger is now to the right.
  const Vector2 before = slater.transform().position();
  Step(30);
  const Vector2 after = slater.transform().position();
  EXPECT_NEAR(Turn(slater), 180.0f, 0.01f) << "the roll does not steer";
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(before.y - after.y, 3.0f * 0.5f, 0.02f) << "three times its speed, straight down";

  // About 0.2 + 0.5 + 2.6 = 3.3 s have passed since the flag was set, more than the 0.1 s wind-up
  // and 3 s roll together.
  Seconds(2.6f);  // past the roll's 3 seconds
  EXPECT_FALSE(animator.GetBool("ChargeAttack"));
  EXPECT_FALSE(animator.GetBool("RollingAnimation"));
  EXPECT_FALSE(animator.GetBool("Attack"));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Walk");
}

TEST_F(CritterStatesTest, AFleeNotLeftAfterThreeSecondsRunsOnAtDoubleSpeedWithAttackCleared) {
  Critter& runner = PlaceRunning("Runner", {0, 0});
  Engine::Animator& animator = AnimatorOf(runner);
  Seconds(2.9f);
  EXPECT_TRUE(animator.GetBool("Attack"));
  Seconds(0.3f);
  EXPECT_FALSE(animator.GetBool("Attack"));
  // Measured after Attack has been cleared: twice a speed of 0.3 for 0.1 s is 0.06 units, so the
  // critter still runs at the fleeing pace.
  const Vector2 before = runner.transform().position();
  Step(6);
  EXPECT_NEAR((runner.transform().position() - before).Magnitude(), 2.0f * 0.3f * 0.1f, 1e-3f);
  EXPECT_FALSE(animator.GetBool("Attack"));
}

TEST_F(CritterStatesTest, RainingFireThrowsExactlyFourFromTheAntAndAnAttackEveryFrameWithNoPause) {
  Critter& ant = PlaceRunning("FireAnt", {1, 2}, 30.0f);
  static_cast<FireAntCritter&>(ant).RainFireAttack();
  // A single step is taken, so the fires are still where the ant threw them and share its
  // rotation.
  Step();
  const auto fires = Active("ProjectileFire");
  ASSERT_EQ(fires.size(), 4u);
  for (const Engine::GameObject* fire : fires) {
    EXPECT_NEAR((fire->transform().position() - Vector2{1, 2}).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(fire->transform().rotation(), 30.0f, 1e-4f);
  }

  auto& fireAnt = static_cast<FireAntCritter&>(ant);
  fireAnt.timeBetweenAttacks = 0.0f;
  Engine::Animator& animator = AnimatorOf(ant);
  // The flag is cleared before each step, so finding it set afterwards proves that this very frame
  // started an attack.
  for (int frame = 0; frame < 4; ++frame) {
    animator.SetBool("Attack", false);
    Step();
    EXPECT_TRUE(animator.GetBool("Attack")) << "frame " << frame;
  }
  ant.StopBugMovement();
  animator.SetBool("Attack", false);
  Step(3);
  EXPECT_FALSE(animator.GetBool("Attack")) << "no attacks while its behaviour is off";
}

}  // namespace
