/*
 * Runs the test bench component in a built object, catching critters or switching species, and
 * counts what the game manager then has on the field. A short wait follows each build and switch,
 * giving the bench time to bring its critters in before they are counted.
 */
#include <gtest/gtest.h>

#include "critters/DebugCritterTester.h"
#include "platform/core/Log.h"
#include "support/MixedField.h"

namespace {

using Engine::Json;

class DebugCritterTesterTest : public TestSupport::LevelField {};

TEST_F(DebugCritterTesterTest, EveryCatchWalksTheWholeTestLevelInAgainWithLivesRefilled) {
  Build(Json::parse(R"({"name": "Bench", "components": [{"type": "DebugCritterTester", "testLevel": "Level 3"}]})"));
  Seconds(0.1f);
  EXPECT_TRUE(cursor->gameObject().activeSelf());
  ASSERT_EQ(game->GetActiveCritterCount(), 3);
  for (Critter* c : game->GetActiveCritterArray()) EXPECT_FALSE(c->activeAI) << "walking in";

  Engine::LogCapture log;  // the bench is no level: hits there only warn
  // Two hits take lives from 3 to 1, so the 3 read after the catch shows a refill. The count goes
  // 3 - 1 + 3 = 5.
  game->TakeDamage();
  game->TakeDamage();
  Critter* first = game->GetActiveCritterArray()[0];
  first->transform().SetPosition({0, 0});
  Loop({0, 0}, 1.0f);
  Seconds(0.1f);
  EXPECT_EQ(game->GetActiveCritterCount(), 5) << "three more while the other two stay";
  EXPECT_EQ(game->currentPlayerLives(), 3);
  EXPECT_EQ(cursor->CaptureObjects().size(), 5u);
}

class BenchSwitchTest : public TestSupport::MixedField {};

TEST_F(BenchSwitchTest, TheBenchSwitchesToOneSpeciesClearingTheFieldAndItsWebs) {
  Build(Json::parse(R"({"name": "Bench", "components": [{"type": "DebugCritterTester", "testLevel": "Level 3"}]})"));
  Seconds(0.1f);
  auto* bench = world.Find("/Bench")->GetComponent<DebugCritterTester>();
  // The web is taken from the pool and switched on by hand, so no spider is needed to test the
  // clearing.
  Engine::GameObject* web = ObjectPool::Instance()->GetPooledObject("SpiderWeb Projectile");
  web->SetActive(true);
  bench->UseSpecies("Snail", 2);
  Seconds(0.1f);
  EXPECT_FALSE(web->activeSelf());
  ASSERT_EQ(game->GetActiveCritterCount(), 2);
  for (Critter* c : game->GetActiveCritterArray()) EXPECT_EQ(c->GetStatsName(), "Snail");

  Engine::LogCapture log;
  // An unknown species must leave the field as it was, with the two snails still on it.
  bench->UseSpecies("Dragon", 2);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "The test bench has no species \"Dragon\""));
  EXPECT_EQ(game->GetActiveCritterCount(), 2);
}

}  // namespace
