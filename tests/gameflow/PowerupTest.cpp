/*
 * Buys and uses powerups on a built play field, then checks the popups, the gem count, the events
 * sent and the progress record. The fixture loads the gems and builds the saves, popups and
 * powerups; each test then sets the amounts it needs directly on the manager and calls the same
 * methods a button would. The later continue tests reuse that set-up to lose a level and resume it
 * with a credit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundations/variables/BoolVariable.h"
#include "gameflow/PowerupManager.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "platform/core/Log.h"
#include "services/AnalyticsManager.h"
#include "services/Wallet.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;

/// The play field with a wallet of gems, the progress record, analytics, and the powerups
/// with their popups (icons 0 to 2 for each).
class PowerupTest : public TestSupport::LevelField {
 protected:
  // The gems, the record and the popups are built before the powerups that name them. The step
  // runs before the two Instance() pointers are kept, so tests can use them from their first line.
  PowerupTest() {
    content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems"})")}});
    gems = content.Find<CurrencyPurchaseObject>("Gems");
    Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}, {"type": "AnalyticsManager"}]})"));
    Build(Json::parse(R"({"name": "Popups", "children": [
        {"name": "Yes", "active": false, "children": [{"name": "0", "active": false}, {"name": "1", "active": false}, {"name": "2", "active": false}]},
        {"name": "No", "active": false, "children": [{"name": "0", "active": false}, {"name": "1", "active": false}, {"name": "2", "active": false}]}]})"));
    Build(Json::parse(R"({"name": "Powerups", "components": [{"type": "PowerupManager", "gems": "Gems",
        "doubleDamage": "DoubleDamage", "reinforcedNet": "ReinforcedNet",
        "sucessfullPurchase": "/Popups/Yes", "unsucessfullPurchase": "/Popups/No",
        "sucessIcons": ["/Popups/Yes/0", "/Popups/Yes/1", "/Popups/Yes/2"],
        "unsucessfullIcons": ["/Popups/No/0", "/Popups/No/1", "/Popups/No/2"]}]})"));
    Step();
    powerups = PowerupManager::Instance();
    progress = ProjectPreferencesManager::Instance();
  }
  bool On(const std::string& path) { return world.Find(path)->activeSelf(); }
  std::shared_ptr<CurrencyPurchaseObject> gems;
  PowerupManager* powerups = nullptr;
  ProjectPreferencesManager* progress = nullptr;
  Engine::LogCapture log;
};

TEST_F(PowerupTest, TooFewGemsShowTheFailurePopupWithTheItemsIconAndEnoughBuyIt) {
  // One gem short of the price of 75, so nothing may be taken or granted.
  gems->SetCount(74);
  powerups->BuyDoubleDamage();
  EXPECT_TRUE(On("/Popups/No"));
  EXPECT_TRUE(On("/Popups/No/0"));
  EXPECT_FALSE(On("/Popups/No/1"));
  EXPECT_EQ(gems->Count(), 74);
  EXPECT_EQ(powerups->doubleDamageAmount, 0);
  // Closing has to switch off the icon as well as the popup, or the next popup could show two
  // icons.
  powerups->ClosePopup();
  EXPECT_FALSE(On("/Popups/No"));
  EXPECT_FALSE(On("/Popups/No/0"));

  // Exactly the price: the purchase goes through and leaves 0 gems.
  gems->SetCount(75);
  powerups->BuyDoubleDamage();
  EXPECT_TRUE(On("/Popups/Yes"));
  EXPECT_TRUE(On("/Popups/Yes/0"));
  EXPECT_EQ(gems->Count(), 0);
  EXPECT_EQ(powerups->doubleDamageAmount, 1);
  EXPECT_EQ(progress->currentlyLoadedData->doubleDamageOwned, 1) << "kept in the progress record";
}

TEST_F(PowerupTest, UsingDoubleDamageReportsItSavesTheCountAndSwitchesTheDamageOn) {
  powerups->doubleDamageAmount = 2;
  std::vector<std::string> used, sent;
  // The events are static and outlive this test, while the handlers refer to its local vectors, so
  // both subscriptions are ended right after the use.
  auto a = PowerupManager::OnPowerupUsed.Subscribe([&](std::string p) { used.push_back(p); });
  auto b = AnalyticsManager::OnSend.Subscribe([&](std::string name, Json params) { sent.push_back(name + " " + params.dump()); });
  powerups->DoubleDamage();
  a.Reset();
  b.Reset();
  EXPECT_EQ(used, std::vector<std::string>{"doubleDamage"});
  EXPECT_EQ(sent, std::vector<std::string>{R"(powerup_used {"powerupUsed":"doubleDamage","level_id":0})"});
  EXPECT_TRUE(Variable("DoubleDamage")->Value());
  std::optional<SaveDataClass> saved;
  // Reads the stored record instead of the one in memory, which proves that the use was written
  // out. If the callback never runs, saved stays empty and the assertion below stops the test. Of
  // 2 owned, 1 is left.
  DataSaveLoad::ReadSavedObject<SaveDataClass>(ProjectPreferencesManager::saveGameString, [&](SaveDataClass r) { saved = r; });
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->doubleDamageOwned, 1);
}

TEST_F(PowerupTest, TheReinforcedNetGivesFiveLivesInTheNextLevel) {
  powerups->reinforcedNetAmount = 1;
  std::vector<std::string> used;
  auto key = PowerupManager::OnPowerupUsed.Subscribe([&](std::string p) { used.push_back(p); });
  powerups->ReinforcedNet();
  key.Reset();
  EXPECT_EQ(used, std::vector<std::string>{"reinforcedNet"});
  // The net is used before the level is set up, so its effect has to last through both
  // SetupLevel() and Begin().
  levels->SetupLevel(0);
  levels->Begin();
  EXPECT_EQ(game->currentPlayerLives(), 5);
  // A second use at 0 must not take the amount down to -1.
  powerups->ReinforcedNet();
  EXPECT_EQ(powerups->reinforcedNetAmount, 0) << "none left: nothing happens";
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only groups the continue tests under their own suite name.
class ContinueTest : public PowerupTest {};

TEST_F(ContinueTest, AContinueCreditPlaysOnInTheLostLevelWithLivesBackAndTheCrittersWhereTheyWere) {
  levels->SetupLevel(2);  // three ladybugs
  levels->Begin();
  Seconds(3.5f);  // walked in
  // The reference is held across the loss and the continue, so the same critter object has to stay
  // alive. Its position is copied, because the critter may move on.
  Critter& first = *game->GetActiveCritterArray().front();
  const Engine::Vector2 at = first.transform().position();
  for (int i = 0; i < 3; ++i) game->TakeDamage();  // lost
  EXPECT_EQ(game->currentMode, GameModes::None);

  levels->ContinueLevel();  // no credit: nothing happens
  EXPECT_EQ(game->currentMode, GameModes::None);

  powerups->continueCreditAmount = 1;
  levels->ContinueLevel();
  EXPECT_EQ(powerups->continueCreditAmount, 0);
  EXPECT_EQ(game->currentMode, GameModes::levels);
  EXPECT_EQ(game->currentPlayerLives(), 3);
  EXPECT_EQ(game->GetActiveCritterCount(), 3);
  EXPECT_NEAR((first.transform().position() - at).Magnitude(), 0.0f, 0.5f) << "the critters go on from where they were";
  // Three entries for three critters: continuing neither loses one from the cursor nor enters one
  // twice.
  EXPECT_EQ(cursor->CaptureObjects().size(), 3u);
  EXPECT_EQ(progress->currentlyLoadedData->continueCreditOwned, 0) << "the spent credit is saved";
}

}  // namespace
