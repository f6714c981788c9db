/*
 * Fires projectiles straight from the pool and draws the finger across them, then checks lives,
 * the damage events and how long the projectile lasts. Damage can be heard on two separate
 * channels, the critters' own event and the reports by name, and the fixture records both so that
 * a test can tell which one a projectile used.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/CritterReports.h"
#include "critters/FireProjectile.h"
#include "critters/Spider.h"
#include "critters/SpiderWeb.h"
#include "platform/physics/CircleCollider2D.h"
#include "support/MixedField.h"

namespace {

using Engine::Vector2;

class ProjectileTest : public TestSupport::MixedField {
 protected:
  // A level has to be running, because outside one a hit warns and costs no life.
  ProjectileTest() {
    levels->SetupLevel(0);
    levels->Begin();
    Step();
    damageKey = Critter::critterDealDamageDelegate.Subscribe([this](Critter* c) { critterDamage.push_back(c->GetStatsName()); });
    reportKey = CritterReports::BugDidDamage.Subscribe([this](std::string who) { reports.push_back(who); });
  }
  // The handlers write into this fixture, so they are unsubscribed before its vectors are
  // destroyed.
  ~ProjectileTest() override {
    damageKey.Reset();
    reportKey.Reset();
  }

  // Placed and turned before it is switched on, so it never becomes active at its old position.
  Engine::GameObject& Shoot(const std::string& tag, Vector2 at) {
    Engine::GameObject* o = ObjectPool::Instance()->GetPooledObject(tag);
    o->transform().SetPosition(at);
    o->transform().SetRotation(0.0f);
    o->SetActive(true);
    return *o;
  }
  /// The finger drawn across a point from left to right, a point a frame, then lifted.
  void StrokeThrough(Vector2 at) {
    cursor->ResetActivateCursor();
    cursor->InputStart();
    for (float dx = -2.0f; dx <= 2.0f; dx += 0.5f) {
      Finger(at + Vector2{dx, 0.0f});
      Step();
    }
    cursor->InputEnd();
  }

  std::vector<std::string> critterDamage, reports;
  Engine::Subscription damageKey, reportKey;
};

TEST_F(ProjectileTest, FireBurnsTheLineOnlyOnceLandedAndCostsALifeButNoCrittersDamage) {
  Engine::GameObject& fire = Shoot("ProjectileFire", {-3, 6});
  auto& projectile = *fire.GetComponent<FireProjectile>();
  Step();
  projectile.targetLocation = {3, -6};  // a long flight, to draw across it in the air
  Step(5);
  // Read once before both strokes, so the final lives - 1 also proves that the first stroke cost
  // nothing.
  const int lives = game->currentPlayerLives();
  EXPECT_FALSE(fire.GetComponent<Engine::CircleCollider2D>()->enabled());
  StrokeThrough(fire.transform().position());
  EXPECT_EQ(game->currentPlayerLives(), lives) << "flying fire does not burn the line";

  projectile.targetLocation = fire.transform().position();  // lands where it is
  Step();
  EXPECT_TRUE(fire.GetComponent<Engine::CircleCollider2D>()->enabled());
  StrokeThrough(fire.transform().position());
  EXPECT_EQ(game->currentPlayerLives(), lives - 1);
  EXPECT_TRUE(critterDamage.empty()) << "no critter's damage: the endless clock keeps its time";
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProjectileTest, AWebCutsTheLineInFlightAsTheSpidersDamageAndGoesAfterFourSecondsAnyway) {
  Engine::GameObject& web = Shoot("SpiderWeb Projectile", {0, 0});
  Step();
  // With a target this far off the web cannot land during the test, so its end must come from the
  // time limit.
  web.GetComponent<SpiderWeb>()->TargetLocation = {0, 100};  // never reached
  const int lives = game->currentPlayerLives();
  StrokeThrough(web.transform().position());
  EXPECT_EQ(game->currentPlayerLives(), lives - 1);
  EXPECT_EQ(reports, std::vector<std::string>{"Spider Critter"});
  EXPECT_TRUE(critterDamage.empty());
  // One step after the shot, nine for the stroke and 3.6 s make 3.77 s; another 0.3 s passes the 4
  // s limit.
  Seconds(3.6f);  // 3.77 s since the shot
  EXPECT_TRUE(web.activeSelf());
  Seconds(0.3f);
  EXPECT_FALSE(web.activeSelf());
}

// Both projectiles are active in the first level, and setting up the next one must clear them at
// once, without a further step.
TEST_F(ProjectileTest, SettingUpALevelClearsEveryWebAndFire) {
  Engine::GameObject& web = Shoot("SpiderWeb Projectile", {0, 0});
  Engine::GameObject& fire = Shoot("ProjectileFire", {2, 2});
  Step();
  levels->SetupLevel(1);
  EXPECT_FALSE(web.activeSelf());
  EXPECT_FALSE(fire.activeSelf());
}

}  // namespace
