/*
 * Checks the purchase objects, which hold a gem count and an unlock, and the wallet component that
 * stores them in savedPurchases.sav. The fixture loads both objects as content, and Wallet()
 * builds a component that refers to them by name, so a change a test makes on gems or noAds
 * reaches the wallet directly. Changes raise events and mark the wallet for saving, and a later
 * frame writes the file. Tests therefore step the world before they count writes.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "platform/core/Log.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

/// Gems starting at 150 and the no-adverts unlock, kept by a wallet that saves on change.
class WalletTest : public TestSupport::TestWorld {
 protected:
  WalletTest() {
    // Loaded before any call to Wallet(), whose spec looks these objects up by name.
    content.LoadAssets({
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 150})")},
        {"NoAds.json", Json::parse(R"({"type": "BoolPurchaseObject", "name": "NoAds", "payoutSubtype": "noads"})")},
    });
    gems = content.Find<CurrencyPurchaseObject>("Gems");
    noAds = content.Find<BoolPurchaseObject>("NoAds");
  }
  // Takes the objects as the text of a JSON array of asset names. The step after building lets the
  // component start and register itself, which the dereferenced Instance() relies on.
  IAPPurchaser& Wallet(bool saveOnChange = true, const char* objects = R"(["Gems", "NoAds"])") {
    Json spec = Json::parse(R"({"name": "Wallet", "components": [{"type": "IAPPurchaser"}]})");
    spec["components"][0]["purchaseObjects"] = Json::parse(objects);
    spec["components"][0]["saveOnChange"] = saveOnChange;
    Build(spec);
    Step();
    return *IAPPurchaser::Instance();
  }
  /// How many times the wallet file has been written (its save number + 1), 0 for none.
  int Writes() {
    // Counting by save number also reveals a second write of identical data, which comparing the
    // contents would miss.
    std::optional<SaveDataWrapper<std::vector<SavedPurchaseData>>> file =
        DataSaveLoad::ReadLocalWrapped<std::vector<SavedPurchaseData>>("savedPurchases.sav");
    return file ? static_cast<int>(file->saveNumber) + 1 : 0;
  }
  std::shared_ptr<CurrencyPurchaseObject> gems;
  std::shared_ptr<BoolPurchaseObject> noAds;
  Engine::LogCapture log;
};

TEST(WalletTextTest, CountsAndUnlocksReadTheirTextFormsAndRefuseTheRest) {
  struct Case {
    const char* text;
    bool reads;
    int count;
  };
  // Surrounding spaces and a leading plus sign are accepted. 2147483648 is one past INT_MAX and is
  // refused, as are trailing letters, fractions and empty text. A refused text leaves the new
  // object's count at 0.
  const Case counts[] = {{"120", true, 120},  {" -7 ", true, -7},         {"+3", true, 3},       {"2147483647", true, INT_MAX},
                         {"2147483648", false, 0}, {"12x", false, 0},   {"", false, 0},        {"1.5", false, 0}};
  for (const Case& c : counts) {
    CurrencyPurchaseObject gems;
    EXPECT_EQ(gems.LoadSaveData(c.text), c.reads) << "\"" << c.text << "\"";
    EXPECT_EQ(gems.Count(), c.count) << "\"" << c.text << "\"";
    // Saving writes the plain form, so " -7 " comes back as "-7" and "+3" as "3".
    if (c.reads) EXPECT_EQ(gems.GetSaveData(), std::to_string(c.count));
  }
  // An empty optional marks a text that must be refused. Case does not matter on reading, but
  // saving writes exactly True or False.
  const std::pair<const char*, std::optional<bool>> unlocks[] = {
      {"True", true}, {" false ", false}, {"TRUE", true}, {"yes", std::nullopt}, {"1", std::nullopt}};
  for (const auto& [text, value] : unlocks) {
    BoolPurchaseObject unlock;
    EXPECT_EQ(unlock.LoadSaveData(text), value.has_value()) << text;
    if (value) EXPECT_EQ(unlock.GetSaveData(), *value ? "True" : "False");
  }
}

TEST_F(WalletTest, SpendingAndEarningRaiseTheNewCountBeforeTheChangeAndNeverWrapRound) {
  std::vector<std::string> heard;
  auto heard1 = gems->OnChangeValue.Subscribe([&](int n) { heard.push_back("value " + std::to_string(n)); });
  auto heard2 = gems->OnChange.Subscribe([&] { heard.push_back("change"); });
  // 150 + 25 = 175. Listeners to the value hear the new count first, then those to the plain
  // change.
  gems->Add(25);
  EXPECT_EQ(heard, (std::vector<std::string>{"value 175", "change"}));
  EXPECT_FALSE(gems->Consume(176)) << "one short";
  EXPECT_EQ(heard.size(), 2u) << "a failed spend says nothing";
  EXPECT_TRUE(gems->Consume(175));
  EXPECT_EQ(gems->Count(), 0);
  // The count is 0 here, so this reaches INT_MAX exactly, and the 10 that follow are dropped with
  // a warning.
  gems->Add(INT_MAX);
  gems->Add(10);
  EXPECT_EQ(gems->Count(), INT_MAX);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "The gems count cannot go past 2147483647"));
  gems->SetCount(5);
  // Spending a negative amount earns it: 5 + 2147483648 would be 2147483653, beyond an int, so the
  // count stops at INT_MAX.
  EXPECT_TRUE(gems->Consume(INT_MIN));
  EXPECT_EQ(gems->Count(), INT_MAX) << "5 - INT_MIN saturates";

  int changes = 0;
  auto heard3 = noAds->OnChange.Subscribe([&] { ++changes; });
  noAds->SetUnlocked(false);
  EXPECT_TRUE(noAds->Unlocked()) << "an unlock is never taken back";
  EXPECT_EQ(changes, 1);
}

TEST_F(WalletTest, ChangesInOneFrameMakeOneSaveAndNoneWithSavingOff) {
  Wallet();
  gems->Add(5);
  noAds->SetUnlocked(true);
  // Both changes fall before this frame, so they share one write.
  Step();
  EXPECT_EQ(Writes(), 1);
  Step(3);
  EXPECT_EQ(Writes(), 1) << "nothing more changed";
  gems->Consume(5);
  Step();
  EXPECT_EQ(Writes(), 2);
}

TEST_F(WalletTest, WithSavingOffOrNoObjectsNothingIsWritten) {
  Wallet(false);
  gems->Add(5);
  Step(2);
  EXPECT_EQ(Writes(), 0);
  IAPPurchaser::Instance()->purchaseObjects.clear();
  // Saving is called directly here, and with an empty object list it still creates no file.
  IAPPurchaser::Instance()->SavePurchases();
  EXPECT_EQ(Writes(), 0);
}

TEST_F(WalletTest, ALoadSetsWhatTheFileHoldsSkipsWhatDoesNotReadAndRaisesNothing) {
  IAPPurchaser& wallet = Wallet();
  // Written after the wallet has started, so only the explicit load below reads it. Entries are
  // keyed by payoutSubtype, not by asset name. The first matches no object, the second has a value
  // that is not a number, and the third is good.
  DataSaveLoad::SaveObject("savedPurchases.sav",
                           std::vector<SavedPurchaseData>{{"dragons", "9"}, {"gems", "lots"}, {"noads", "True"}});
  int changes = 0;
  auto heard4 = gems->OnChange.Subscribe([&] { ++changes; });
  wallet.LoadPurchases();
  EXPECT_EQ(gems->Count(), 150) << "an entry that does not read keeps the value in memory";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "The wallet entry \"gems\" does not read (\"lots\"); it keeps 150"));
  EXPECT_TRUE(noAds->Unlocked()) << "the entries after it still load";
  EXPECT_EQ(changes, 0);
  // If a load set this mark, each load would lead to a write of the data just read.
  EXPECT_FALSE(wallet.doSave) << "a load marks nothing for saving";
}

TEST_F(WalletTest, ASecondWalletRemovesItselfAndTheFirstKeepsTheWallet) {
  IAPPurchaser& first = Wallet();
  Build(Json::parse(R"({"name": "Another", "components": [{"type": "IAPPurchaser", "saveOnChange": true}]})"));
  // Gives the second component time to start, find the first one registered and be removed. Its
  // game object stays, so Find below still returns it.
  Step(2);
  EXPECT_EQ(IAPPurchaser::Instance(), &first);
  EXPECT_EQ(world.Find("/Another")->GetComponent<IAPPurchaser>(), nullptr);
}

}  // namespace
