/*
 * Checks lives, hits, the list of catches and the tutorial prompt on the play field that
 * LevelField provides. The fixture records the two health signals as words in one list, which lets
 * a test compare both which were raised and in what order. What a hit does depends on the current
 * mode, so tests first put the game in a level, in the endless mode or in neither. Waits of 0.6
 * seconds let the shrinking images and the light flash finish before their end state is read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundations/variables/BoolVariable.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Light2D.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;
using Engine::Vector2;

class GameManagerTest : public TestSupport::LevelField {
 protected:
  GameManagerTest() {
    healthKey = GameManager::HealthLostDelegate.Subscribe([this] { heard.push_back("health lost"); });
    noHealthKey = GameManager::NoHealthDelegate.Subscribe([this] { heard.push_back("no health"); });
  }
  // Both handlers write to this fixture, so they are released before the base class takes the
  // world down.
  void TearDown() override {
    healthKey.Reset();
    noHealthKey.Reset();
    LevelField::TearDown();
  }
  Engine::GameObject& Health(int i) { return Object("/Canvas/Health/" + std::to_string(i)); }

  std::vector<std::string> heard;
  Engine::Subscription healthKey, noHealthKey;
};

TEST_F(GameManagerTest, ALevelStartsWithThreeLivesOrFiveWithTheReinforcedNet) {
  game->ResetHealth();
  EXPECT_EQ(game->currentPlayerLives(), 3);
  // Images fill from index 0: three lives show 0, 1 and 2 and hide 3 and 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Health(i).activeSelf(), i < 3) << "image " << i;

  game->ActivateReinforcedNet();
  game->ResetHealth();
  EXPECT_EQ(game->currentPlayerLives(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Health(i).activeSelf()) << "image " << i;
}

TEST_F(GameManagerTest, TheThirdHitInALevelShrinksTheFirstImageAndEndsTheLevel) {
  int ends = 0;
  bool died = false;
  auto key = LevelManager::levelEnd.Subscribe([&](int, bool d) { ++ends, died = d; });
  levels->SetupLevel(0);
  game->ActivateReinforcedNet();
  // The net is held both as the game's own flag and as a shared variable. Both are set here so
  // that the end of the level can be seen to clear both.
  Variable("ReinforcedNet")->SetValue(true);
  levels->Begin();
  ASSERT_EQ(game->currentPlayerLives(), 5);
  // Five lives less four hits leaves one. Images go from the highest index down, 4, 3, 2, 1, so
  // only image 0 keeps its size.
  for (int hit = 0; hit < 4; ++hit) game->TakeDamage();
  Seconds(0.6f);
  EXPECT_EQ(Health(4).transform().localScale().x, 0.0f);
  EXPECT_EQ(Health(1).transform().localScale().x, 0.0f);
  EXPECT_EQ(Health(0).transform().localScale().x, 1.0f);
  EXPECT_EQ(ends, 0);

  // Drops the first four hits' entries, so the comparison below covers the last hit alone and its
  // order: the loss is told before the end.
  heard.clear();
  game->TakeDamage();
  EXPECT_EQ(heard, (std::vector<std::string>{"health lost", "no health"}));
  EXPECT_EQ(ends, 1) << "the level ends before the hit returns";
  EXPECT_TRUE(died);
  EXPECT_FALSE(game->reinforcedNetEnabled);
  EXPECT_FALSE(Variable("ReinforcedNet")->Value());
  Seconds(0.6f);
  EXPECT_EQ(Health(0).transform().localScale().x, 0.0f);

  game->TakeDamage();  // after the last life: no image left to shrink, no second ending
  EXPECT_EQ(ends, 1);
  key.Reset();
}

TEST_F(GameManagerTest, AHitOutsideALevelOnlyWarnsInTheMenusAndNeverEndsTheEndlessMode) {
  game->ResetHealth();
  Engine::LogCapture log;
  game->TakeDamage();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "Lives lost called on main menu"));
  game->StartInfiniteMode();
  game->TakeDamage();
  game->TakeDamage();
  game->TakeDamage();
  // Three lives, less one in the menus and three in the endless mode, make -1: the count has no
  // floor, starting the mode did not refill it, and no "no health" is raised.
  EXPECT_EQ(game->currentPlayerLives(), -1);
  EXPECT_EQ(heard, (std::vector<std::string>(4, "health lost")));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Lives lost called on main menu"), 1);
  Seconds(0.6f);
  EXPECT_EQ(Health(0).transform().localScale().x, 1.0f);
}

TEST_F(GameManagerTest, AHitFlashesTheMoodsLightAndShakesTheCameraBackToRest) {
  Build(Json::parse(R"({"name": "Moon", "tag": "Light",
      "components": [{"type": "Light2D", "color": "#3a4a7a", "intensity": 0.8}]})"));
  auto* light = world.Find("/Moon")->GetComponent<Engine::Light2D>();
  Engine::Transform& camera = Object("/Camera").transform();
  game->TakeDamage();
  // A quarter of a second in, the flash is at its peak: 0.8 * 1.5 = 1.2, in full red.
  Seconds(0.25f);
  EXPECT_NEAR(light->intensity, 1.2f, 1e-3f) << "one and a half times the mood's own";
  EXPECT_NEAR(light->color.r, 1.0f, 1e-3f);
  EXPECT_NEAR(light->color.g, 0.0f, 1e-3f);
  game->TakeDamage();  // a second hit in the middle of the flash keeps the mood to come back to
  Seconds(0.6f);
  // Had the second hit taken the light as it then stood for the resting state, it would settle at
  // 1.2 and red instead of 0.8 and the mood's own colour.
  EXPECT_NEAR(light->intensity, 0.8f, 1e-4f);
  EXPECT_NEAR(light->color.b, 0x7a / 255.0f, 1e-4f);
  EXPECT_EQ(camera.position(), Vector2::zero());
}

TEST_F(GameManagerTest, CatchesAreListedOncePerCatchAndClearingEmptiesEverything) {
  Critter& a = Place("LadyBug", {-3, 0});
  Critter& b = Place("LadyBug", {3, 0});
  Critter& c = Place("ToughBug", {0, 5});
  EXPECT_EQ(game->GetActiveCritterCount(), 3);
  a.OnCaptureSuccess();
  b.OnCaptureSuccess();
  ASSERT_EQ(game->GetLastCrittersCaught().size(), 2u);
  // Two different ladybugs give equal entries, so the list tells the kind caught, not the
  // individual, and repeats it for each catch.
  EXPECT_EQ(game->GetLastCrittersCaught()[0], game->GetLastCrittersCaught()[1]);
  EXPECT_EQ(game->GetActiveCritterArray(), (std::vector<Critter*>{&c}));

  game->ClearActiveCritters();
  EXPECT_FALSE(c.gameObject().activeSelf());
  EXPECT_EQ(game->GetActiveCritterCount(), 0);
  EXPECT_TRUE(game->GetLastCrittersCaught().empty());
}

TEST_F(GameManagerTest, TheTutorialShowsOnlyToANewPlayer) {
  Engine::Handle<Engine::GameObject> tutorial = Build(Json::parse(R"({"name": "Tutorial", "active": false})"))->handle();
  game->tutScreen = tutorial;
  struct Case {
    const char* what;
    int storedTutorial;  // -1: never stored
    int maxPlayableLevel;
    bool shown;
  };
  const Case cases[] = {
      {"a fresh install", -1, 0, true},
      {"the tutorial still to finish", 0, 0, true},
      {"the tutorial done", 1, 0, false},
      {"a level won", -1, 1, false},
  };
  for (const Case& c : cases) {
    tutorial->SetActive(false);
    // Each case starts from no stored value. Without this the last case would inherit the 1 stored
    // by the one before, and would stay hidden for that reason rather than for the level won.
    Engine::PlayerPrefs::DeleteKey("tutorial");
    if (c.storedTutorial >= 0) Engine::PlayerPrefs::SetInt("tutorial", c.storedTutorial);
    levels->maxPlayableLevel = c.maxPlayableLevel;
    game->tutActive();
    EXPECT_EQ(tutorial->activeSelf(), c.shown) << c.what;
  }
}

}  // namespace
