/*
 * Checks gifts that are offered within dates and the prompt that asks for a rating, both of which
 * must remember their state across runs. The gift tests restart the world on one data folder, so
 * what a later run knows about taken gifts and gems comes from the files the earlier one saved.
 * The rating tests stay in one world, move its clock and enable the prompt again, with the state
 * kept in PlayerPrefs. In both, a stored value that does not read must not be taken for something
 * else.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/GiftPopUp.h"
#include "services/InvariantDate.h"
#include "services/RateMePopUp.h"
#include "services/SocialIntegration.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

TEST(InvariantDateTest, DatesReadAsDayMonthYearOnly) {
  struct Case {
    const char* text;
    bool reads;
  };
  // Day and month may have one digit or two, but the year needs four, the separator is a slash and
  // no space is allowed around it. The day must exist: 29 February reads in 2024 and not in 2023,
  // and 02/15/2021 fails as there is no month 15.
  const std::vector<Case> cases = {{"15/02/2021", true},  {"1/3/2021", true},   {"29/02/2024", true},
                                   {"29/02/2023", false}, {"30/02/2021", false}, {"2021-02-15", false},
                                   {"02/15/2021", false}, {"15/2/21", false},    {" 15/02/2021", false},
                                   {"15/02/2021 ", false}, {"15.02.2021", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(InvariantDate::Parse(c.text).has_value(), c.reads) << c.text;
  // Day first: 1/3 is 1 March, not 3 January.
  EXPECT_EQ(*InvariantDate::Parse("1/3/2021"), (CalendarDate{2021, 3, 1}));
}

/// A gift popup of 100 gems in the window 15/02/2021 to 15/03/2021, with a wallet.
class GiftsTest : public TestSupport::TestWorld {
 protected:
  GiftsTest() {
    content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 0})")}});
    gems = content.Find<CurrencyPurchaseObject>("Gems");
  }
  /// A run on the data folder on the day given (UTC noon): a wallet, the sign-in's end, and
  /// the gift popups.
  void Run(const char* day, std::vector<std::string> ids = {"valentine"}) {
    world.Clear();
    // The old world has to be gone before the new one is built in the same storage. The data
    // folder is left as it is, which makes this a restart and not a first start.
    world.~World();
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dataDir;
    def.seed = 1;
    new (&world) Engine::World(def);
    // The gems belong to the content, which outlives the world. Set to zero here, they can get
    // their count back only from the saved wallet.
    gems->SetCount(0);
    world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc(std::string(day) + "T12:00:00Z"));
    Build(Json::parse(R"({"name": "Wallet", "components": [{"type": "IAPPurchaser", "purchaseObjects": ["Gems"],
                          "saveOnChange": true, "loadSettings": "Start"}]})"));
    for (const std::string& id : ids) {
      Json popup = Json::parse(R"({"components": [{"type": "GiftPopUp", "dateStarting": "15/02/2021", "dateEnding": "15/03/2021",
          "activationEvent": [{"target": "/Offered", "call": "GameObject.SetActive", "arg": true}]},
          {"type": "CurrencyReward", "currency": "Gems", "amount": 100}], "children": [{"name": "Offered", "active": false}]})");
      popup["name"] = id;
      popup["components"][0]["giftID"] = id;
      // Targets are full paths, so each popup's events are pointed at its own objects; otherwise
      // accepting one gift could pay through another.
      popup["components"][0]["OnGift"] = Json::parse(R"([{"target": "", "call": "CurrencyReward.Give"}])");
      popup["components"][0]["OnGift"][0]["target"] = "/" + id;
      popup["components"][0]["activationEvent"][0]["target"] = "/" + id + "/Offered";
      Build(popup);
    }
    Step();
    // The sign-in ends after the popups exist, and the steps after it give them time to read their
    // records and make the offer.
    SocialIntegration::SignInCallback(false);  // signed out: the records are local files
    Step(2);
  }
  bool Offered(const std::string& id = "valentine") { return world.Find("/" + id + "/Offered")->activeSelf(); }
  void Accept(const std::string& id = "valentine") { world.Find("/" + id)->GetComponent<GiftPopUp>()->GiftAccepted(); }
  std::shared_ptr<CurrencyPurchaseObject> gems;
  Engine::LogCapture quiet;  // a first start has no files: the store says so
};

TEST_F(GiftsTest, AGiftIsOfferedInsideItsWindowAndTakenOncePerIdentifier) {
  // Both ends of the window belong to it: 15 February and 15 March offer the gift, the days next
  // to them do not. Nothing is accepted in these runs, so no record hides a later offer.
  for (const auto& [day, inside] : std::vector<std::pair<const char*, bool>>{
           {"2021-02-14", false}, {"2021-02-15", true}, {"2021-03-15", true}, {"2021-03-16", false}}) {
    Run(day);
    EXPECT_EQ(Offered(), inside) << day;
  }
  Run("2021-03-01", {"valentine", "spring"});
  ASSERT_TRUE(Offered("valentine"));
  Accept("valentine");
  Accept("valentine");  // a second tap
  Step();
  EXPECT_EQ(gems->Count(), 100) << "paid once";
  EXPECT_TRUE(Offered("spring")) << "another gift is still offered";

  // The same folder a day later: the record hides the taken gift alone, and the 100 gems are read
  // from the wallet file.
  Run("2021-03-02", {"valentine", "spring"});  // a restart
  EXPECT_FALSE(Offered("valentine"));
  EXPECT_TRUE(Offered("spring"));
  EXPECT_EQ(gems->Count(), 100) << "the wallet kept the gift";
}

TEST_F(GiftsTest, TheGiftAndItsRecordAreSavedTogether) {
  Run("2021-03-01");
  std::filesystem::path journal = DataSaveLoad::LocalPath(DataSaveLoad::kJournalFile);
  // No step follows before the files are read, so both must be written by the time accepting
  // returns.
  Accept();
  // Both files hold the gift: the gems and the taken gift went through the journal as one.
  const auto record = DataSaveLoad::ReadLocalWrapped<GiftsGiven>(GiftPopUp::FILENAME);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->data->acquiredGifts, std::vector<std::string>{"valentine"});
  const auto wallet = DataSaveLoad::ReadLocalWrapped<std::vector<SavedPurchaseData>>("savedPurchases.sav");
  ASSERT_TRUE(wallet);
  EXPECT_EQ(wallet->data->at(0).data, "100");
  EXPECT_FALSE(std::filesystem::exists(journal)) << "the journal goes once both are in place";
}

TEST_F(GiftsTest, AGiftFileThatDoesNotReadOffersNothing) {
  Run("2021-03-01");
  Accept();
  // Another device's file, or a damaged one: it may well hold the gift already.
  { std::ofstream(DataSaveLoad::LocalPath(GiftPopUp::FILENAME), std::ios::trunc) << "garbage"; }
  Engine::LogCapture log;
  Run("2021-03-02");
  EXPECT_FALSE(Offered());
  // Accepted although it was not offered: the refusal has to lie in accepting too, not just in the
  // hidden popup.
  Accept();
  EXPECT_EQ(gems->Count(), 100) << "nothing more is given while the record cannot be read";
}

TEST_F(GiftsTest, AWindowDateThatDoesNotReadIsAnErrorNamingTheField) {
  Engine::LogCapture log;
  Build(Json::parse(R"({"name": "Bad", "components": [{"type": "GiftPopUp", "dateStarting": "2021-02-15", "giftID": "x"}]})"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "dateStarting")) << "named";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "d/M/yyyy"));
  // With a date that cannot be read the popup counts as outside its window, so a mistake in a
  // scene gives nothing away.
  EXPECT_FALSE(world.Find("/Bad")->GetComponent<GiftPopUp>()->InWindow());
}

class RatingTest : public TestSupport::TestWorld {
 protected:
  /// The prompt enabled on that day (UTC): whether it asked.
  bool AskedOn(const char* utc) {
    world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc(utc));
    // The first call builds the prompt; later ones switch it off and on, since it is being enabled
    // that makes it decide.
    if (!popup) {
      Build(Json::parse(R"({"name": "Rate", "components": [{"type": "RateMePopUp", "daysPassedReminder": 3,
          "activationEvent": [{"target": "/Rate/Asked", "call": "GameObject.SetActive", "arg": true}]}],
          "children": [{"name": "Asked", "active": false}]})"));
      popup = world.Find("/Rate");
    } else {
      popup->SetActive(false);
      popup->SetActive(true);
    }
    const bool asked = world.Find("/Rate/Asked")->activeSelf();
    // Reset, so that the next call reports its own answer and not this one.
    world.Find("/Rate/Asked")->SetActive(false);
    return asked;
  }
  RateMePopUp* Prompt() { return popup->GetComponent<RateMePopUp>(); }
  Engine::GameObject* popup = nullptr;
};

TEST_F(RatingTest, ThePromptComesDaysAfterTheFirstLaunchAndNeverOnceRated) {
  EXPECT_FALSE(AskedOn("2026-01-01T10:00:00Z")) << "the first launch never asks";
  // The default of -1 tells a stored 0 from a key that is missing.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("appRated", -1), 0);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("nextRateMeReminder"), "2026-01-01T10:00:00Z");
  // The first launch was stored as 1 January 10:00, so three days end on 4 January at 10:00; a
  // minute earlier is too soon.
  EXPECT_FALSE(AskedOn("2026-01-04T09:59:00Z"));
  EXPECT_TRUE(AskedOn("2026-01-04T10:00:00Z"));
  // Putting it off starts the three days again from now, 4 January 10:00, so the 6th is too early
  // and the 7th at 10:00 is due.
  Prompt()->AppUnrated();
  EXPECT_FALSE(AskedOn("2026-01-06T10:00:00Z"));
  EXPECT_TRUE(AskedOn("2026-01-07T10:00:00Z")) << "three days after \"later\"";
  Prompt()->AppRated();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("appRated"), 1);
  EXPECT_FALSE(AskedOn("2027-01-07T10:00:00Z"));
}

TEST_F(RatingTest, AStoredTimeInAnotherFormStartsTheDaysAgain) {
  // What a phone in another language could have written: never read as some other date.
  Engine::PlayerPrefs::SetInt("appRated", 0);
  // Read as 1 February or as 2 January, this lies more than three days before 1 March and would
  // bring the prompt at once. No prompt, and a stored time of 1 March, show that it was dropped
  // and the count begun anew.
  Engine::PlayerPrefs::SetString("nextRateMeReminder", "01/02/2026 10:00:00");
  Engine::LogCapture log;
  EXPECT_FALSE(AskedOn("2026-03-01T10:00:00Z"));
  EXPECT_EQ(Engine::PlayerPrefs::GetString("nextRateMeReminder"), "2026-03-01T10:00:00Z");
  EXPECT_TRUE(AskedOn("2026-03-04T10:00:00Z"));
}

}  // namespace
