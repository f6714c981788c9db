// The claim campaign: a game completing and claiming quests as fast as it can, signed out
// and signed in, killed with SIGKILL at random moments. After each kill a new game loads
// what is on disk: every gem paid belongs to a quest kept claimed, and every quest kept
// claimed was paid, so no reward is ever lost or paid twice.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "quests/QuestList.h"
#include "services/Wallet.h"
#include "support/KillCampaign.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

constexpr int kStartingGems = 1000;
constexpr int kReward = 10;
constexpr int kPool = 3000;

/// One run on the campaign's folder: the wallet, the current quests (none drawn: the
/// campaign adds its own) and their selector, loaded after a sign-in attempt.
class GameRun : public TestSupport::CampaignRun {
 public:
  GameRun(Engine::Content& content, const fs::path& dataDir, bool signedIn) : CampaignRun(content, dataDir, signedIn) {
    world().Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc("2026-03-10T10:00:00Z"));
    Build(R"({"name": "Saves", "components": [
        {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"},
        {"type": "QuestManager", "currentQuests": "Current"},
        {"type": "CurrentQuestSelector", "currentQuests": "Current", "availableQuests": "Pool", "maxQuests": 0}]})");
    SignIn();
    current = content.Find<Vesprin::Quests::SaveableQuestList>("Current");
    pool = content.Find<Vesprin::Quests::QuestList>("Pool");
    gems = content.Find<CurrencyPurchaseObject>("Gems");
  }
  int Claimed() const {
    int n = 0;
    for (const auto& q : *current) n += q->Claimed() ? 1 : 0;
    return n;
  }

  std::shared_ptr<Vesprin::Quests::SaveableQuestList> current;
  std::shared_ptr<Vesprin::Quests::QuestList> pool;
  std::shared_ptr<CurrencyPurchaseObject> gems;
};

class QuestClaimKillTest : public TestSupport::KillCampaignTest {
 protected:
  QuestClaimKillTest() : KillCampaignTest("critterloop-claims-") {
    std::vector<std::pair<std::string, Json>> files = {
        {"Gems.json", Json{{"type", "CurrencyPurchaseObject"}, {"name", "Gems"}, {"payoutSubtype", "gems"}, {"count", kStartingGems}}},
        {"Current.json", Json{{"type", "SaveableQuestList"}, {"name", "Current"}, {"saveFileName", "quests.sav"},
                              {"saveOn", {"Complete", "Claim"}}}}};
    Json names = Json::array();
    for (int i = 0; i < kPool; ++i) {
      const std::string name = "K" + std::to_string(i);
      files.push_back({name + ".json", Json{{"type", "CatchBugsQuest"}, {"name", name}, {"requiredAmount", 1},
                                            {"reward", "Gems"}, {"rewardQuantity", kReward}}});
      names.push_back(name);
    }
    files.push_back({"Pool.json", Json{{"type", "QuestList"}, {"name", "Pool"}, {"quests", names}}});
    content.LoadAssets(files);
  }
};

TEST_P(QuestClaimKillTest, ClaimsNeverLoseOrDoubleAReward) {
  const bool signedIn = GetParam();
  std::uniform_int_distribution<int> waitMicroseconds(500, 25000);
  int mismatched = 0, undone = 0, lastClaimed = 0;
  Campaign(
      120,
      [&](int round, std::mt19937& random) {
        // Until a first claim is kept, each round lets the child live a little longer: a
        // slow (sanitizer) build takes a while to start claiming.
        const int startUp = lastClaimed == 0 ? std::min(round, 100) * 10000 : 0;
        return waitMicroseconds(random) + startUp;
      },
      [&] {
        GameRun run(content, dataDir, signedIn);
        // Each quest in turn: it joins the list, its goal is reached, it is claimed.
        for (int next = run.current->Count(); next < kPool; ++next) {
          auto quest = run.pool->Get(next);
          run.current->Add(quest);
          quest->ProgressQuest(1);
          Vesprin::Quests::ClaimQuest(*quest);
          run.Step();
        }
      },
      [&](int round) {
        Engine::LogCapture quiet;
        GameRun run(content, dataDir, signedIn);
        const int paid = run.gems->Count() - kStartingGems;
        const int claimed = run.Claimed();
        if (paid != claimed * kReward) ++mismatched;
        if (claimed < lastClaimed) ++undone;
        EXPECT_EQ(paid, claimed * kReward) << "round " << round;
        lastClaimed = claimed;
        return true;
      });
  std::printf("[ claim campaign ]%s: 120 kills, %d rewards lost or paid twice, %d runs undone; %d quests claimed in all\n",
              signedIn ? " signed in" : " signed out", mismatched, undone, lastClaimed);
  EXPECT_EQ(undone, 0);
  EXPECT_GT(lastClaimed, 0) << "the children did claim";
}

INSTANTIATE_TEST_SUITE_P(Routes, QuestClaimKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SignedIn" : "SignedOut"; });

}  // namespace
