// The ownership file and the shop: owned amounts saved a frame after they change and loaded
// after each sign-in attempt, and purchases that spend gems and give units as one.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fstream>

#include "interface/ConfirmationScreen.h"
#include "platform/core/Log.h"
#include "services/SocialIntegration.h"
#include "services/Wallet.h"
#include "terrarium/DecorationPurchase.h"
#include "terrarium/TerrariumFixture.h"

namespace {

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using TerrariumTest::TerrariumFixture;

class ShopAndOwnershipTest : public TerrariumFixture {
 protected:
  ShopAndOwnershipTest() {
    content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems",
                                                     "payoutSubtype": "gems", "count": 150})")}});
  }
  /// The Saves object of the game: the wallet and the ownership, loaded as a sign-in attempt
  /// ends.
  void BuildSaves() {
    LogCapture quiet;
    Build(Json::parse(R"({"name": "Saves", "components": [{"type": "DecorationSaveLoad"},
        {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"}]})"));
    Step();
    SocialIntegration::SignInCallback(false);
    Step();
  }
  int Gems() { return content.Find<CurrencyPurchaseObject>("Gems")->Count(); }
  /// The ownership file as stored: name -> count, and its save number.
  std::map<std::string, int> OwnedFile(int* saveNumber = nullptr) {
    std::map<std::string, int> out;
    if (auto w = DataSaveLoad::ReadLocalWrapped<DecorationSaveLoad::SavedDecorationList>(DecorationSaveLoad::SAVE_FILE_NAME)) {
      if (w->data)
        for (const auto& e : w->data->decors) out[e.name] = e.count;
      if (saveNumber) *saveNumber = static_cast<int>(w->saveNumber);
    }
    return out;
  }
  DecorationPurchase& Offer(const std::string& settings) {
    Engine::GameObject* o = Build(Json::parse(R"({"name": "Offer", "components": [{"type": "Button"},
        {"type": "DecorationPurchase", "purchaseCurrency": "Gems", )" + settings + "}]}"));
    Step();
    return *o->GetComponent<DecorationPurchase>();
  }
};

// Price 50, two ferns and one of stone or moss: 50 gems gone, the ferns and exactly one of the
// two given, and both files saved as the purchase is made (together, through the journal).
TEST_F(ShopAndOwnershipTest, ABundleSpendsItsPriceAndGivesItsUnitsAndOneRandomCandidate) {
  BuildSaves();
  DecorationPurchase& offer = Offer(R"("price": 50, "decorations": [{"decorationData": "Fern", "quantity": 2}],
      "randomDecoration": [{"decoOptions": [{"decorationData": "Stone"}, {"decorationData": "Moss"}]}, {"decoOptions": []}])");
  LogCapture quiet;
  std::set<std::string> drawn;
  for (int round = 1; round <= 3; ++round) {
    const int stone = Asset("Stone")->Owned(), moss = Asset("Moss")->Owned();
    offer.TryPurchase();
    EXPECT_EQ(Gems(), 150 - 50 * round);
    EXPECT_EQ(Asset("Fern")->Owned(), 2 + 2 * round);
    EXPECT_EQ(Asset("Stone")->Owned() - stone + Asset("Moss")->Owned() - moss, 1) << "one of the two, once";
    drawn.insert(Asset("Stone")->Owned() > stone ? "Stone" : "Moss");
    int saveNumber = -1;
    EXPECT_EQ(OwnedFile(&saveNumber)["Fern"], 2 + 2 * round) << "saved with the gems, not a frame later";
    Step(2);
    int after = -1;
    OwnedFile(&after);
    EXPECT_EQ(after, saveNumber) << "and not saved again in the next frame";
  }
  offer.TryPurchase();  // 0 gems left: the button does nothing
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Asset("Fern")->Owned(), 8);
  EXPECT_FALSE(std::filesystem::exists(DataSaveLoad::LocalPath(DataSaveLoad::kJournalFile))) << "both reached their files";
}

TEST_F(ShopAndOwnershipTest, RandomUnitsComeOnlyFromTheAllowedCandidatesEachAsLikely) {
  DecorationPurchase::RandomDeco entry;
  entry.decoOptions = {{Asset("Stone"), 1}, {Asset("Moss"), 1}, {Asset("Fern"), 1}};
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[entry.randomDecoration()->decorationData->name()];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [name, n] : seen) EXPECT_NEAR(n, 1000, 150) << name;
  EXPECT_EQ(DecorationPurchase::RandomDeco{}.randomDecoration(), nullptr);
}

TEST_F(ShopAndOwnershipTest, AConfirmedOfferSpendsNothingUntilAcceptedAndNothingWhenDeclined) {
  BuildSaves();
  Build(Json::parse(R"({"name": "Confirm", "active": false, "components": [{"type": "ConfirmationScreen"}]})"));
  DecorationPurchase& offer = Offer(R"("price": 40, "decorations": [{"decorationData": "Moss"}], "doConfirm": true,
      "confirmationScreen": "/Confirm", "confirmationHeader": "Moss")");
  auto* confirm = world.Find("/Confirm")->GetComponent<ConfirmationScreen>();
  LogCapture quiet;
  offer.TryPurchase();
  EXPECT_TRUE(confirm->gameObject().activeSelf());
  EXPECT_EQ(Gems(), 150);
  confirm->Decline();
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(Asset("Moss")->Owned(), 0);
  offer.TryPurchase();
  confirm->Accept();
  EXPECT_EQ(Gems(), 110);
  EXPECT_EQ(Asset("Moss")->Owned(), 1);
}

// Neither half of a purchase can be kept while a record is not the player's: before the
// ownership file has answered, or while its stored copy could not be read.
TEST_F(ShopAndOwnershipTest, NothingIsBoughtBeforeTheRecordsAreTheirsOrWhileOneIsHeld) {
  std::filesystem::create_directories(dataDir);
  { std::ofstream(DataSaveLoad::LocalPath(DecorationSaveLoad::SAVE_FILE_NAME)) << "not a save"; }
  LogCapture log;
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "DecorationSaveLoad"},
      {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"}]})"));
  DecorationPurchase& offer = Offer(R"("price": 30, "decorations": [{"decorationData": "Moss"}])");
  offer.TryPurchase();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "buying waits for them"));
  SocialIntegration::SignInCallback(false);  // the wallet loads; the ownership file does not read
  Step();
  offer.TryPurchase();
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(Asset("Moss")->Owned(), 0);
  EXPECT_EQ(std::filesystem::file_size(DataSaveLoad::LocalPath(DecorationSaveLoad::SAVE_FILE_NAME)), 10u) << "kept as it was";
}

TEST_F(ShopAndOwnershipTest, OwnedAmountsAreSavedOnceAFrameLaterAndLoadedWithoutEventsOrSaves) {
  // A file of another version: its Orchid is kept, the Fern's count loads quietly.
  DataSaveLoad::SaveObject(DecorationSaveLoad::SAVE_FILE_NAME,
                           DecorationSaveLoad::SavedDecorationList{{{"Fern", 5}, {"Orchid", 3}}});
  int ownedEvents = 0;
  auto s = TerrariumDecorationData::OnAnyOwnedChange.Subscribe([&](TerrariumDecorationData*, int) { ++ownedEvents; });
  BuildSaves();
  EXPECT_EQ(Asset("Fern")->Owned(), 5);
  EXPECT_EQ(ownedEvents, 0);
  int number = -1;
  OwnedFile(&number);
  EXPECT_EQ(number, 0) << "a load saves nothing";
  SocialIntegration::SignInCallback(false);  // a second attempt loads the same
  Step();
  EXPECT_EQ(Asset("Fern")->Owned(), 5);

  LogCapture quiet;
  Asset("Fern")->Add(1);
  Asset("Stone")->Add(1);
  Bug()->Add(1);
  EXPECT_EQ(OwnedFile(&number)["Fern"], 5) << "not in this frame";
  Step();
  const auto file = OwnedFile(&number);
  EXPECT_EQ(number, 1) << "three changes, one save";
  EXPECT_EQ(file.at("Fern"), 6);
  EXPECT_EQ(file.at("Stone"), 2);
  EXPECT_EQ(file.at("Bug"), 1);
  EXPECT_EQ(file.at("Orchid"), 3) << "a decoration this version lacks keeps its units";

  // A second keeper in a later scene removes itself, and the first goes on.
  Build(Json::parse(R"({"name": "Later", "components": [{"type": "DecorationSaveLoad"}]})"));
  Step();
  EXPECT_EQ(world.Find("/Later")->GetComponent<DecorationSaveLoad>(), nullptr);
  ASSERT_NE(world.Find("/Later"), nullptr) << "its object stays";
  Asset("Moss")->Add(2);
  Step();
  EXPECT_EQ(OwnedFile()["Moss"], 2);
}

// Units earned before the ownership file answered (a catch, a gift) go on top of the
// player's saved amounts instead of under them; a unit a critter earned is saved with the
// catches that earned it.
TEST_F(ShopAndOwnershipTest, UnitsEarnedBeforeTheFileAnsweredAreAddedToItsAmounts) {
  DataSaveLoad::SaveObject(DecorationSaveLoad::SAVE_FILE_NAME, DecorationSaveLoad::SavedDecorationList{{{"Bug", 4}}});
  LogCapture quiet;
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "DecorationSaveLoad"}, {"type": "StatisticsManager"}]})"));
  Step();
  Statistics::SetCritterStatistic("LadyBug", 10);  // a unit earned, the file not read yet
  EXPECT_EQ(Bug()->Owned(), 1);
  Step();
  EXPECT_EQ(OwnedFile()["Bug"], 4) << "nothing saved over the player's file before it answered";
  SocialIntegration::SignInCallback(false);
  Step(2);
  EXPECT_EQ(Bug()->Owned(), 5);
  EXPECT_EQ(OwnedFile()["Bug"], 5);
  Statistics::IncreaseCritterStatistic("LadyBug", 10);  // 20: another unit
  Step();
  EXPECT_EQ(OwnedFile()["Bug"], 6);
  EXPECT_EQ(Statistics::GetCaughtCritterCount("LadyBug"), 20u);
  auto stats = DataSaveLoad::ReadLocalWrapped<SavedStatistics>(Statistics::SAVE_FILE_NAME);
  ASSERT_TRUE(stats);
  ASSERT_TRUE(stats->data);
  EXPECT_EQ(stats->data->stats.at(0).count, 20u) << "the catches were saved with the unit";
}

}  // namespace
