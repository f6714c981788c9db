/*
 * Tests two ways a critter can cut the line other than by touch: the slime a snail leaves and the
 * web a spider shoots. The trail cases write the trail and the line's points directly and ask the
 * snail for its verdict, while the other tests go through the cursor, the animator and the passing
 * of time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/Snail.h"
#include "critters/Spider.h"
#include "critters/SpiderWeb.h"
#include "platform/render/TrailRenderer.h"
#include "support/MixedField.h"

namespace {

using Engine::Vector2;

class SlimeAndWebTest : public TestSupport::MixedField {
 protected:
  /// The snail at the origin, still, its trail holding exactly these points (oldest first).
  Snail& SnailWithTrail(const std::vector<Vector2>& points) {
    // The cast relies on the "Snail" species spawning a Snail. Emission is turned off before the
    // trail is cleared, so no point of the snail's own joins those given.
    auto& snail = static_cast<Snail&>(Place("Snail", {0, 0}));
    Engine::TrailRenderer& trail = *snail.snailTrail;
    trail.SetEnabled(true);
    trail.emitting = false;
    trail.Clear();
    for (Vector2 p : points) trail.AddPosition(p);
    return snail;
  }
  /// The line's newest segment, horizontal at height y from x -1 to 1.
  void LineAcross(float y) {
    cursor->ResetActivateCursor();
    cursor->linePositions = {{-1.0f, y}, {1.0f, y}};
  }
};

TEST_F(SlimeAndWebTest, TheSnailsTrailIsCheckedAsEveryFourthPointFromTheNewestStartingAtTheSnail) {
  struct Case {
    const char* what;
    std::vector<Vector2> trail;
    float lineAt;
    bool cut;
  };
  // Point i lies at y = i - 9. Counting back from the newest gives corners at point 8 (y -1) and
  // point 4 (y -5), so a line at -3 crosses the piece between them. The line at -7 lies beyond
  // point 4, where nothing is checked because point 0 is left out.
  const std::vector<Vector2> nine = {{0, -9}, {0, -8}, {0, -7}, {0, -6}, {0, -5}, {0, -4}, {0, -3}, {0, -2}, {0, -1}};
  const Case cases[] = {
      {"a 1-point trail is never checked", {{0, -3}}, -1.5f, false},
      {"2 points: the segment from point 1 to the snail", {{0, -6}, {0, -3}}, -1.5f, true},
      {"2 points: never the one from point 0 to point 1", {{0, -6}, {0, -3}}, -4.5f, false},
      {"9 points: corners at points 8 and 4", nine, -3.0f, true},
      {"9 points: point 0 is no corner", nine, -7.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Snail& snail = SnailWithTrail(c.trail);
    LineAcross(c.lineAt);
    EXPECT_EQ(snail.CheckTrailCut(), c.cut);
    snail.DeactiveBug();
  }
}

TEST_F(SlimeAndWebTest, AFingerCrossingTheSlimeCutsTheLineAndCostsALifeWithoutTouchingTheSnail) {
  levels->SetupLevel(0);
  levels->Begin();
  Step();
  const int lives = game->currentPlayerLives();
  std::vector<std::string> damage;
  auto key = Critter::critterDealDamageDelegate.Subscribe([&](Critter* c) { damage.push_back(c->GetStatsName()); });
  // The piece checked runs from the snail at the origin to the newest point at y -2.5, so a stroke
  // at y -1.2 crosses it while passing clear of the snail.
  Snail& snail = SnailWithTrail({{0, -4}, {0, -2.5f}});
  snail.activeAI = true;
  // The finger draws across the trail, 1.2 units below the snail, a point a frame.
  cursor->InputStart();
  for (float x = -3.0f; x <= 0.7f; x += 0.6f) {
    Finger({x, -1.2f});
    Step();
  }
  key.Reset();
  EXPECT_EQ(game->currentPlayerLives(), lives - 1);
  EXPECT_EQ(damage, std::vector<std::string>{"Snail"});
  EXPECT_EQ(cursor->GetLinePositionsCount(), 0) << "the line is cut";
}

// Facing left from x = 1, two units ahead is x = -1. The second capture comes while the Attack
// flag is still set, so the count of webs stays at one.
TEST_F(SlimeAndWebTest, ASpiderShootsOneWebPerAttackAndNotAgainWhileAttacking) {
  Critter& spider = PlaceRunning("Spider", {1, -2}, 90.0f);  // facing left
  spider.OnCaptureSuccess();
  Step();
  auto webs = Active("SpiderWeb Projectile");
  ASSERT_EQ(webs.size(), 1u);
  auto* web = webs[0]->GetComponent<SpiderWeb>();
  EXPECT_NEAR((web->TargetLocation - Vector2{-1, -2}).Magnitude(), 0.0f, 1e-4f) << "2 units straight ahead";
  EXPECT_TRUE(AnimatorOf(spider).GetBool("Attack"));

  spider.OnCaptureSuccess();  // caught again while the attack is under way
  Step();
  EXPECT_EQ(Active("SpiderWeb Projectile").size(), 1u);

  // The flight takes 2 / 4 = 0.5 s, so 0.6 s is enough to land. With the 3.5 s that follow the web
  // is past its 4 s, and it is switched off, not destroyed, so the pointer can still be read.
  Seconds(0.6f);  // 2 units at 4 a second: landed
  EXPECT_EQ(webs[0]->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Landed");
  Seconds(3.5f);
  EXPECT_FALSE(webs[0]->activeSelf()) << "gone 4 seconds after the shot";
}

}  // namespace
