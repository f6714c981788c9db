// The kill campaign of the terrarium: a game buying bundles, placing and removing what it
// owns and saving its arrangement as often as it can, signed out and signed in, killed with
// SIGKILL at random moments a few hundred times. After each kill a new game loads what is on
// disk: every gem spent bought its two units and every unit was paid for, no amount owned
// ever goes back, and the saved arrangement never places more of anything than is owned.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/random/Random.h"
#include "services/Wallet.h"
#include "support/KillCampaign.h"
#include "terrarium/DecorationPurchase.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"
#include "terrarium/TerrariumManager.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

constexpr int kStartingGems = 1000000;
constexpr int kPrice = 10;
const char* const kAssets[] = {"Fern", "Stone", "Moss"};

/// One run of the game on the campaign's folder: the wallet, the ownership, a terrarium that
/// saves every few frames, and a bundle of a fern and one of stone or moss for 10 gems.
class GameRun : public TestSupport::CampaignRun {
 public:
  GameRun(Engine::Content& content, const fs::path& dataDir, bool signedIn)
      : CampaignRun(content, dataDir, signedIn, static_cast<std::uint32_t>(::getpid())) {
    Engine::InstallBox2DPhysics(world());
    world().projectSettings().sortingLayers = {"Background", "Ground", "Middle", "Front"};
    Build(R"({"name": "Saves", "components": [{"type": "DecorationSaveLoad"},
        {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"}]})");
    Build(R"({"name": "Terrarium", "components": [{"type": "TerrariumManager", "layers": ["Ground", "Middle", "Front"],
        "timeBetweenSaves": 0}]})");
    Build(R"({"name": "Offer", "components": [{"type": "DecorationPurchase", "purchaseCurrency": "Gems", "price": 10,
        "decorations": [{"decorationData": "Fern"}],
        "randomDecoration": [{"decoOptions": [{"decorationData": "Stone"}, {"decorationData": "Moss"}]}]}]})");
    SignIn([this] { return Manager().Restored(); });
  }

  TerrariumManager& Manager() { return *TerrariumManager::Instance(); }
  DecorationPurchase& Offer() { return *world().Find("/Offer")->GetComponent<DecorationPurchase>(); }
  int Gems() const { return content_.Find<CurrencyPurchaseObject>("Gems")->Count(); }
  int Owned(const char* name) const { return content_.Find<TerrariumDecorationData>(name)->Owned(); }
  int Placed(const char* name) const { return content_.Find<TerrariumDecorationData>(name)->AmountUsed(); }

  /// What the player does in a frame: buys, puts a free unit down somewhere, now and then
  /// takes one out again, and the touch that ends asks for a save.
  void Play(int i) {
    Offer().Purchase();
    auto asset = content_.Find<TerrariumDecorationData>(kAssets[i % 3]);
    if (asset->Use())
      Manager().InstantiateDecoration(asset, {Engine::Random::Range(-4.0f, 4.0f), Engine::Random::Range(-6.0f, 6.0f)},
                                      Engine::Random::Range(0.0f, 360.0f));
    if (i % 4 == 3 && !Manager().decorations.empty()) Manager().DestroyDecoration(Manager().decorations.front().Get());
    Manager().BeginSaveTimer();
    Step();
  }
};

class TerrariumKillTest : public TestSupport::KillCampaignTest {
 protected:
  TerrariumKillTest() : KillCampaignTest("critterloop-terrarium-kill-") {
    std::vector<std::pair<std::string, Json>> files = {
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 1000000})")}};
    for (const std::string name : kAssets) {
      files.push_back({name + "Object.json", Json{{"type", "Template"}, {"name", name + "Object"},
          {"components", Json::array({{{"type", "SpriteRenderer"}, {"sortingLayer", "Middle"}},
                                      {{"type", "CircleCollider2D"}, {"radius", 0.5}}, {{"type", "TerrariumDecoration"}}})}}});
      files.push_back({name + ".json", Json{{"type", "TerrariumDecorationData"}, {"name", name}, {"sceneObject", name + "Object"}}});
    }
    content.LoadAssets(files);
  }
};

TEST_P(TerrariumKillTest, BuyingAndArrangingNeverMakeOrLoseAGemOrAUnit) {
  const bool signedIn = GetParam();
  constexpr int kRounds = 200;
  std::uniform_int_distribution<int> waitMicroseconds(500, 60000);
  int checked = 0, mismatched = 0, undone = 0, overplaced = 0, dropped = 0;
  long long lastUnits = 0, mostPlaced = 0;
  Campaign(
      kRounds,
      [&](int round, std::mt19937& random) {
        // Now and then a longer while, so that even a slow (sanitizer) build gets as far as
        // saving what it placed.
        return round % 8 == 7 ? 400000 : waitMicroseconds(random);
      },
      [&] {
        GameRun run(content, dataDir, signedIn);
        for (int i = 0;; ++i) run.Play(i);
      },
      [&](int round) {
        Engine::LogCapture log;
        GameRun run(content, dataDir, signedIn);
        const long long bought = (kStartingGems - run.Gems()) / kPrice;
        long long units = 0, placed = 0;
        for (const char* name : kAssets) {
          units += run.Owned(name);
          placed += run.Placed(name);
          if (run.Placed(name) > run.Owned(name)) ++overplaced;
        }
        checked += 3;
        if (units != 2 * bought) ++mismatched;
        if (units < lastUnits) ++undone;
        // An object the file holds that could not be placed again would be lost at the next save.
        dropped += log.Count(Engine::LogLevel::Warning, "is not placed again");
        EXPECT_EQ(units, 2 * bought) << "round " << round << ": " << run.Gems() << " gems left";
        EXPECT_EQ(run.Gems() % kPrice, 0) << "round " << round;
        if (::testing::Test::HasFailure()) return false;
        lastUnits = units;
        mostPlaced = std::max(mostPlaced, placed);
        return true;
      });
  std::printf("[ kill campaign ] terrarium%s: %d kills, %d records checked, %d gems or units made or lost, %d runs undone, "
              "%d objects over the owned units, %d saved objects dropped; %lld units bought, at most %lld placed\n",
              signedIn ? " signed in" : "", kRounds, checked, mismatched, undone, overplaced, dropped, lastUnits, mostPlaced);
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(undone, 0);
  EXPECT_EQ(overplaced, 0);
  EXPECT_EQ(dropped, 0);
  EXPECT_GT(lastUnits, 0) << "the children did buy";
  EXPECT_GT(mostPlaced, 0) << "and placed what they bought";
}

INSTANTIATE_TEST_SUITE_P(Routes, TerrariumKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SignedIn" : "SignedOut"; });

}  // namespace
