// The kill campaign: a game buying powerups or ending levels as fast as it can, signed out
// and signed in, killed with SIGKILL at random moments a few hundred times. After each kill
// a new game loads what is on disk, and nothing was made or lost: every gem spent bought a
// powerup and every powerup was paid for; every level won has its catches and no catch is
// counted without its level; and what one run kept, the next never loses.
#include <cstdio>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "gameflow/PowerupManager.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "services/Wallet.h"
#include "support/KillCampaign.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

constexpr int kStartingGems = 1000000;
constexpr int kCatchesPerLevel = 3;

/// One run of the game on the campaign's data folder: the progress, the statistics, the
/// wallet and the powerups, signed in to folder services in that folder or not.
class GameRun : public TestSupport::CampaignRun {
 public:
  GameRun(Engine::Content& content, const fs::path& dataDir, bool signedIn) : CampaignRun(content, dataDir, signedIn) {
    Build(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}, {"type": "StatisticsManager"},
        {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"}]})");
    Build(R"({"name": "Powerups", "components": [{"type": "PowerupManager", "gems": "Gems"}]})");
    SignIn();
  }

  PowerupManager& Powerups() { return *PowerupManager::Instance(); }
  int Gems() const { return content_.Find<CurrencyPurchaseObject>("Gems")->Count(); }
  long long PowerupValue() {
    PowerupManager& p = Powerups();
    return 75ll * p.doubleDamageAmount + 50ll * p.reinforcedNetAmount + 100ll * p.continueCreditAmount;
  }
  int Level() { return ProjectPreferencesManager::Instance()->currentlyLoadedData->maxPlayableLevel; }

  /// What a won level does to the records: its catches counted, then the progress and the
  /// statistics saved together, as the level mode saves them.
  void WinALevel() {
    for (int i = 0; i < kCatchesPerLevel; ++i) Statistics::IncrementCritterStatistic("LadyBug");
    DataSaveLoad::SaveTogether together;
    ProjectPreferencesManager& progress = *ProjectPreferencesManager::Instance();
    ++progress.currentlyLoadedData->maxPlayableLevel;
    progress.SaveData();
    Statistics::Save();
  }
};

class SaveKillTest : public TestSupport::KillCampaignTest {
 protected:
  SaveKillTest() : KillCampaignTest("critterloop-kill-") {
    content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems",
                                                      "count": 1000000})")}});
  }

  /// Runs `work` in a child that is killed after a random while, `rounds` times; after each
  /// kill `check` reads what a new run finds.
  template <class Work, class Check>
  void Campaign(int rounds, Work work, Check check) {
    std::uniform_int_distribution<int> waitMicroseconds(500, 25000);
    KillCampaignTest::Campaign(
        rounds, [&](int, std::mt19937& random) { return waitMicroseconds(random); }, work,
        [&](int round) {
          Engine::LogCapture quiet;
          check(round);
          return !::testing::Test::HasFatalFailure();
        });
  }
};

TEST_P(SaveKillTest, PurchasesNeverMakeOrLoseAGemOrAPowerup) {
  const bool signedIn = GetParam();
  int losses = 0, made = 0, lost = 0, checked = 0;
  long long lastValue = 0;
  Campaign(
      200,
      [&] {
        GameRun run(content, dataDir, signedIn);
        for (int i = 0;; ++i) {
          if (i % 3 == 0) run.Powerups().BuyDoubleDamage();
          if (i % 3 == 1) run.Powerups().BuyReinforcedNet();
          if (i % 3 == 2) run.Powerups().BuyContinueCredit();
          run.Step();
        }
      },
      [&](int round) {
        GameRun run(content, dataDir, signedIn);
        const long long spent = kStartingGems - run.Gems();
        const long long value = run.PowerupValue();
        checked += 2;
        if (value > spent) ++made;
        if (value < spent) ++lost;
        if (value < lastValue) ++losses;
        EXPECT_EQ(value, spent) << "round " << round << ": " << run.Gems() << " gems left";
        lastValue = value;
      });
  std::printf("[ kill campaign ] purchases%s: 200 kills, %d records checked, %d gems or powerups made, %d lost, %d runs undone; "
              "%lld gems spent in all\n",
              signedIn ? " signed in" : "", checked, made, lost, losses, lastValue);
  EXPECT_EQ(losses, 0);
  EXPECT_GT(lastValue, 0) << "the children did buy";
}

TEST_P(SaveKillTest, LevelEndsKeepEveryLevelWithItsCatchesAndNoneWithout) {
  const bool signedIn = GetParam();
  int checked = 0, mismatched = 0, losses = 0, lastLevel = 0;
  Campaign(
      200,
      [&] {
        GameRun run(content, dataDir, signedIn);
        for (;;) {
          run.WinALevel();
          run.Step();
        }
      },
      [&](int round) {
        GameRun run(content, dataDir, signedIn);
        const int level = run.Level();
        const std::uint32_t catches = Statistics::GetCaughtCritterCount("LadyBug");
        checked += 2;
        if (catches != static_cast<std::uint32_t>(level * kCatchesPerLevel)) ++mismatched;
        if (level < lastLevel) ++losses;
        EXPECT_EQ(catches, static_cast<std::uint32_t>(level * kCatchesPerLevel)) << "round " << round << ", level " << level;
        lastLevel = level;
      });
  std::printf("[ kill campaign ] level ends%s: 200 kills, %d records checked, %d catches made or lost, %d runs undone; "
              "%d levels won in all\n",
              signedIn ? " signed in" : "", checked, mismatched, losses, lastLevel);
  EXPECT_EQ(losses, 0);
  EXPECT_GT(lastLevel, 0) << "the children did win";
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SignedIn" : "SignedOut"; });

}  // namespace
