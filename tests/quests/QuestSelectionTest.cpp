/*
 * Checks how the current quests are restored from their save file, filled up from a pool on a new
 * UTC day and written back, and how a claim reaches the disk. Most tests store a file, set the
 * device clock, call LoadCurrentQuests and compare the list with the file. The order matters,
 * because that call reads the file and the clock. A quest found in the pool shows the state loaded
 * into the current list. The last two tests add a fake time server, whose answer can settle the
 * day some frames after the load.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkClock.h"
#include "quests/CurrentQuestSelector.h"
#include "quests/QuestKinds.h"
#include "quests/QuestList.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"
#include "support/TimeServers.h"

namespace {

using Engine::Json;
using Vesprin::Quests::ClaimQuest;
using Vesprin::Quests::CurrentQuestSelector;
using Vesprin::Quests::Quest;
using Vesprin::Quests::QuestList;
using Vesprin::Quests::SaveableQuestList;
using Record = Quest::SavedQuestData;
using QuestsData = SaveableQuestList::SavedQuestsData;

constexpr const char* kFile = "quests.sav";

// The text must be a valid UTC time, as the parsed value is used without a check.
Engine::ClockTime Utc(const char* text) { return *Engine::Clock::ParseUtc(text); }

/// A pool of catch quests Q0, Q1, ... (5 catches each, 10 gems), the current list kept in
/// "quests.sav", the wallet and the selector, on a device whose clock a test sets.
class QuestSelectionTest : public TestSupport::TestWorld {
 protected:
  // Each test calls this itself, because the pool size, the list size and the save triggers have
  // to be settled before the assets load and the scene is built.
  void SetUpQuests(int poolSize, int maxQuests = 3, const char* saveOn = R"(["Complete", "Claim"])") {
    std::vector<std::pair<std::string, Json>> files = {
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 150})")}};
    Json pool = Json::array();
    for (int i = 0; i < poolSize; ++i) {
      const std::string name = "Q" + std::to_string(i);
      files.push_back({name + ".json", Json{{"type", "CatchBugsQuest"}, {"name", name}, {"requiredAmount", 5},
                                            {"reward", "Gems"}, {"rewardQuantity", 10}}});
      pool.push_back(name);
    }
    files.push_back({"Pool.json", Json{{"type", "QuestList"}, {"name", "Pool"}, {"quests", pool}}});
    files.push_back({"Current.json", Json{{"type", "SaveableQuestList"}, {"name", "Current"}, {"saveFileName", kFile},
                                          {"saveOn", Json::parse(saveOn)}}});
    content.LoadAssets(files);
    Build(Json{{"name", "Saves"},
               {"components",
                {{{"type", "IAPPurchaser"}, {"purchaseObjects", {"Gems"}}, {"saveOnChange", true}, {"loadSettings", "Start"}},
                 {{"type", "QuestManager"}, {"currentQuests", "Current"}},
                 {{"type", "CurrentQuestSelector"}, {"currentQuests", "Current"}, {"availableQuests", "Pool"},
                  {"maxQuests", maxQuests}}}}});
    // Lets the components start before a test stores a file or asks for quests.
    Step();
    current = content.Find<SaveableQuestList>("Current");
    pool_ = content.Find<QuestList>("Pool");
    selector = CurrentQuestSelector::Instance();
  }
  // Call this before LoadCurrentQuests, which decides by this clock whether a draw is due unless a
  // time server has a say.
  void Now(const char* text) { world.Service<Engine::WorldClock>().FixStart(Utc(text)); }
  // Writes through the game's own save path, so the file gets the wrapper and save number that a
  // real save has. A record holds name, progress, claimed and data: {"Q4", 5, true, ""} is a quest
  // at its goal of 5 and already claimed.
  void Store(const std::vector<Record>& records, const char* lastDraw) {
    DataSaveLoad::SaveObject(kFile, QuestsData{records, SaveableQuestList::ToTicks(Utc(lastDraw))}, false, [](bool) {});
  }
  // Reads the disk on each call, so it shows what was really written and not what the list holds
  // in memory. Both the result and its data can be empty.
  std::optional<SaveDataWrapper<QuestsData>> Stored() { return DataSaveLoad::ReadLocalWrapped<QuestsData>(kFile); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& q : *current) out.push_back(q->name());
    return out;
  }
  std::shared_ptr<Quest> Pooled(const std::string& name) { return pool_->Find(name); }
  int Gems() { return content.Find<CurrencyPurchaseObject>("Gems")->Count(); }

  std::shared_ptr<SaveableQuestList> current;
  std::shared_ptr<QuestList> pool_;
  CurrentQuestSelector* selector = nullptr;
};

TEST_F(QuestSelectionTest, AFirstRunDrawsAFullSetOfDistinctQuestsAndSavesIt) {
  SetUpQuests(10);
  Now("2026-03-10T10:00:00Z");
  selector->LoadCurrentQuests();
  const auto names = Names();
  ASSERT_EQ(names.size(), 3u);
  // A set drops duplicates, so three entries here mean three different quests.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  for (const auto& q : *current) {
    EXPECT_TRUE(q->Initialised());
    EXPECT_EQ(q->Progress(), 0);
    EXPECT_TRUE(q->Counting()) << "the quest manager switched it on";
  }
  const auto stored = Stored();
  ASSERT_TRUE(stored && stored->data);
  ASSERT_EQ(stored->data->savedQuestData.size(), 3u);
  // The file keeps the quests in list order; other tests rely on this when they read a record by
  // its index.
  EXPECT_EQ(stored->data->savedQuestData[0].name, names[0]);
  EXPECT_EQ(stored->data->lastQuestTime, SaveableQuestList::ToTicks(Utc("2026-03-10T10:00:00Z")));
  // The tick scale starts at the minimum date.
  EXPECT_EQ(SaveableQuestList::ToTicks(SaveableQuestList::MinimumDate()), 0);
}

// The quests on file: two in progress and a claimed one, drawn on the morning of the 10th.
TEST_F(QuestSelectionTest, ADrawHappensOnTheFirstCheckOfANewUtcDayAndKeepsWhatIsUnclaimed) {
  struct Case {
    const char* now;
    bool draws;
  };
  // The two times lie two seconds apart across midnight. The first is almost 16 hours after the
  // stored draw and still draws nothing, so the calendar day decides and not the hours passed.
  for (const Case& c : std::vector<Case>{{"2026-03-10T23:59:59Z", false}, {"2026-03-11T00:00:01Z", true}}) {
    SCOPED_TRACE(c.now);
    // An unset list marks the first case; the second one reuses the assets and the scene.
    if (!current) SetUpQuests(10);
    // Stored again for each case, because the one before may have changed the quests or the file.
    Store({{"Q1", 2, false, ""}, {"Q4", 5, true, ""}, {"Q7", 3, false, ""}}, "2026-03-10T08:00:00Z");
    // Taken after Store, which is itself a save, so that a later difference can only come from the
    // load.
    const auto before = Stored();
    Now(c.now);
    selector->LoadCurrentQuests();
    const auto names = Names();
    if (!c.draws) {
      // On the same day the claimed Q4 keeps its place.
      EXPECT_EQ(names, (std::vector<std::string>{"Q1", "Q4", "Q7"}));
      EXPECT_TRUE(Pooled("Q4")->Claimed());
      EXPECT_EQ(Pooled("Q7")->Progress(), 3);
      EXPECT_EQ(Stored()->saveNumber, before->saveNumber) << "a restore writes nothing";
      continue;
    }
    ASSERT_EQ(names.size(), 3u);
    // Q4 leaves, Q1 and Q7 close up in their old order with their progress, and one new quest
    // fills the third place.
    EXPECT_EQ(names[0], "Q1");
    EXPECT_EQ(names[1], "Q7");
    // The drawn quest is random, so the test can only name the ones it must not repeat.
    EXPECT_NE(names[2], "Q1");
    EXPECT_NE(names[2], "Q7");
    EXPECT_EQ(Pooled("Q1")->Progress(), 2);
    EXPECT_EQ(Pooled("Q7")->Progress(), 3);
    EXPECT_EQ(Stored()->data->lastQuestTime, SaveableQuestList::ToTicks(Utc(c.now)));
  }
}

/// One draw on the 10th over what was stored on the 9th.
struct DrawCase {
  // Also becomes the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  int pool;
  int maxQuests;
  // Left empty, no file is written and the case is a first run.
  std::vector<Record> stored;
  std::vector<std::string> kept;  // the quests that must lead the list, in order
  // The expected length of the list, which may be above maxQuests when more unclaimed quests were
  // stored.
  std::size_t count;
};
// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.what; }
std::string DrawCaseName(const ::testing::TestParamInfo<DrawCase>& info) { return info.param.what; }

class DrawLimitsTest : public QuestSelectionTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawLimitsTest, DrawsKeepToThePoolAndToMaxQuests) {
  const DrawCase& c = GetParam();
  SetUpQuests(c.pool, c.maxQuests);
  // The 9th is a day before the clock set below, so a draw is due in each case with a file.
  if (!c.stored.empty()) Store(c.stored, "2026-03-09T08:00:00Z");
  Now("2026-03-10T10:00:00Z");
  selector->LoadCurrentQuests();
  const auto names = Names();
  EXPECT_EQ(names.size(), c.count);
  // The second bound keeps a list that came out too short from being read past its end, since the
  // size check above does not stop the test.
  for (std::size_t i = 0; i < c.kept.size() && i < names.size(); ++i) EXPECT_EQ(names[i], c.kept[i]);
}

// In the second case Q3 goes and Q1 and Q2 stay, two quests although the limit is 1. In the third,
// Q5 stays and two are drawn, which makes 3.
INSTANTIATE_TEST_SUITE_P(
    Limits, DrawLimitsTest,
    ::testing::Values(DrawCase{"APoolOfTwo", 2, 3, {}, {}, 2},
                      // only the claimed one goes, nothing is drawn
                      DrawCase{"MoreKeptThanMaxQuests", 10, 1,
                               {{"Q1", 1, false, ""}, {"Q2", 0, false, ""}, {"Q3", 5, true, ""}}, {"Q1", "Q2"}, 2},
                      // dropped, and the gap filled
                      DrawCase{"ARecordNoLongerInThePool", 10, 3, {{"Gone", 1, false, ""}, {"Q5", 1, false, ""}}, {"Q5"}, 3}),
    DrawCaseName);

// Saving on every change, the rebuild of a load (each quest reset, then loaded) would write
// the half-built list over the stored one: after a load the file holds what was loaded.
TEST_F(QuestSelectionTest, ALoadWritesNothingAndLeavesTheFileAsLoaded) {
  // "Change" is added to the triggers, so each reset and each loaded record could set off a save.
  SetUpQuests(10, 3, R"(["Change", "Complete", "Claim"])");
  Store({{"Q1", 2, false, ""}, {"Q4", 5, true, ""}, {"Q7", 3, false, ""}}, "2026-03-10T08:00:00Z");
  const auto before = Stored();
  Now("2026-03-10T12:00:00Z");
  selector->LoadCurrentQuests();
  const auto after = Stored();
  // An equal save number rules out even a write with the same content.
  EXPECT_EQ(after->saveNumber, before->saveNumber);
  EXPECT_EQ(Engine::FieldCodec<QuestsData>::Dump(*after->data), Engine::FieldCodec<QuestsData>::Dump(*before->data));
  EXPECT_FALSE(current->IsDirty()) << "the quests are what the file holds";
  // The next change writes the loaded list with its loaded draw time.
  Pooled("Q1")->ProgressQuest(1);
  // The stored 2 plus this one catch.
  EXPECT_EQ(Stored()->data->savedQuestData[0].progress, 3);
  EXPECT_EQ(Stored()->data->lastQuestTime, before->data->lastQuestTime);
}

TEST_F(QuestSelectionTest, AFileThatDoesNotReadIsNeverWrittenOverAndNothingIsClaimedMeanwhile) {
  // Nothing has been saved yet, so the folder may not exist, and opening a file stream does not
  // create it.
  std::filesystem::create_directories(dataDir);
  // The file is there before the scene is built. The temporary stream closes at the end of this
  // statement, which puts the text on disk.
  std::ofstream(DataSaveLoad::LocalPath(kFile), std::ios::binary) << "not a save file";
  Engine::LogCapture log;
  SetUpQuests(10);
  Now("2026-03-10T12:00:00Z");
  selector->LoadCurrentQuests();
  EXPECT_EQ(Names().size(), 3u) << "the day is played with a fresh draw";
  // Read as raw bytes, because the text is no save that Stored() could unwrap.
  std::ifstream in(DataSaveLoad::LocalPath(kFile), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save file");
  const auto quest = current->Get(0);
  quest->Complete();
  // The quest is complete, so the refusal comes from the unreadable file. The wallet stays at its
  // starting 150.
  EXPECT_FALSE(ClaimQuest(*quest));
  EXPECT_FALSE(quest->Claimed());
  EXPECT_EQ(Gems(), 150);
}

// A save's answer that comes after a further change (a cloud save answers frames later)
// must not mark that change saved: it was never written.
TEST_F(QuestSelectionTest, AChangeAfterASaveWasAskedForStaysToBeSaved) {
  SetUpQuests(10);
  Now("2026-03-10T12:00:00Z");
  selector->LoadCurrentQuests();
  const auto quest = current->Get(0);
  {
    DataSaveLoad::SaveTogether together;  // holds the answer back until the scope ends
    // Progress alone is no save trigger in this setup, so the only save inside the scope is the
    // one asked for. It carries progress 1, while the quest has moved on to 2 by the time the
    // answer arrives.
    quest->ProgressQuest(1);
    current->SaveQuests();
    quest->ProgressQuest(1);
  }
  EXPECT_TRUE(quest->IsDirty());
  // This save carries the 2, and only now is the quest clean.
  current->SaveQuests();
  EXPECT_FALSE(quest->IsDirty());
  EXPECT_EQ(Stored()->data->savedQuestData[0].progress, 2);
}

TEST_F(QuestSelectionTest, AClaimIsPaidAndKeptInBothFilesTogether) {
  SetUpQuests(10);
  Now("2026-03-10T12:00:00Z");
  selector->LoadCurrentQuests();
  // Five single catches reach the goal of 5. The second quest is used, so the claim must land in
  // record 1 and not simply in the first.
  for (int i = 0; i < 5; ++i) current->Get(1)->ProgressQuest(1);
  ASSERT_TRUE(current->Get(1)->Completed());
  auto* manager = world.Find("/Saves")->GetComponent<Vesprin::Quests::QuestManager>();
  manager->ClaimQuests();  // one complete, two in progress: one reward
  // 150 at the start plus one reward of 10.
  EXPECT_EQ(Gems(), 160);
  EXPECT_TRUE(Stored()->data->savedQuestData[1].claimed);
  // The wallet has its own file, read from disk to show that the payment was kept along with the
  // claim.
  const auto wallet = DataSaveLoad::ReadLocalWrapped<std::vector<SavedPurchaseData>>("savedPurchases.sav");
  ASSERT_TRUE(wallet && wallet->data);
  EXPECT_EQ(wallet->data->at(0).data, "160");
  EXPECT_FALSE(ClaimQuest(*current->Get(1))) << "claimed already";
  EXPECT_FALSE(ClaimQuest(*current->Get(0))) << "not complete";
  EXPECT_EQ(Gems(), 160);
}

// The device clock a day ahead and the time server's answer late: the check waits for the
// answer, and the server's day (the same) draws nothing. Without a server the device clock
// decides, and draws.
TEST_F(QuestSelectionTest, ALateTimeServerStillDecidesTheDayOverTheDeviceClock) {
  constexpr std::uint32_t kMarch10Noon = 3'982'132'800u;  // 2026-03-10 12:00:00 UTC, in seconds since 1900
  // Each reply says noon on the 10th, but is held back until Release().
  TestSupport::FakeTimeServer held(
      [](const Engine::Sntp::Packet& r) { return TestSupport::FakeTimeServer::Datagrams{TestSupport::FakeTimeServer::GoodReply(r, kMarch10Noon, 0)}; },
      /*hold=*/true);
  struct Case {
    const char* what;
    bool server;
    bool draws;
  };
  for (const Case& c : std::vector<Case>{{"the server answers late", true, false}, {"no server", false, true}}) {
    SCOPED_TRACE(c.what);
    if (!current) SetUpQuests(10);
    auto& clock = world.Service<Engine::NetworkClock>();
    clock.UseServer(c.server ? std::optional(held.server()) : std::nullopt);
    Store({{"Q1", 2, false, ""}, {"Q4", 5, true, ""}, {"Q7", 3, false, ""}}, "2026-03-10T08:00:00Z");
    // The device says the 11th and the stored draw is from the 10th, so this clock alone would
    // draw.
    Now("2026-03-11T09:00:00Z");
    // Asked before the load, so that the check finds a question still open and waits for it.
    clock.Ask();
    selector->LoadCurrentQuests();
    if (c.server) {
      // Once the request has arrived, the frames below surely run with the question unanswered.
      ASSERT_TRUE(held.WaitForRequests(1));
      Step(5);
      EXPECT_TRUE(selector->CheckPending());
      EXPECT_EQ(Names(), (std::vector<std::string>{"Q1", "Q4", "Q7"})) << "restored, counting, waiting for the day";
      held.Release();
      // Frames let the game take in the reply and the sleeps give the network real time. The bound
      // of 500 rounds makes a missing answer fail the test instead of hanging it.
      for (int i = 0; i < 500 && selector->CheckPending(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    EXPECT_FALSE(selector->CheckPending());
    const auto names = Names();
    // The claimed Q4 serves as the sign of a draw: it stays in the list as long as none happens.
    EXPECT_EQ(std::find(names.begin(), names.end(), "Q4") == names.end(), c.draws);
  }
}

// Drawn offline under a device clock a year ahead, the quests are dated then; once the
// server answers, its day draws rather than waiting a year.
TEST_F(QuestSelectionTest, ADrawStampedAheadOfTheServersDayIsReplacedOnceTheServerAnswers) {
  constexpr std::uint32_t kMarch10Noon = 3'982'132'800u;
  // Nothing is held back here, so the reply comes as soon as the server is asked.
  TestSupport::FakeTimeServer server([](const Engine::Sntp::Packet& r) {
    return TestSupport::FakeTimeServer::Datagrams{TestSupport::FakeTimeServer::GoodReply(r, kMarch10Noon, 0)};
  });
  SetUpQuests(10);
  world.Service<Engine::NetworkClock>().UseServer(server.server());
  // Stored draw and device clock agree on a day in 2027, so without the server no draw would be
  // due.
  Store({{"Q1", 2, false, ""}, {"Q4", 5, true, ""}, {"Q7", 3, false, ""}}, "2027-03-10T08:00:00Z");
  Now("2027-03-10T09:00:00Z");
  world.Service<Engine::NetworkClock>().Ask();
  selector->LoadCurrentQuests();
  for (int i = 0; i < 500 && selector->CheckPending(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto names = Names();
  EXPECT_EQ(std::find(names.begin(), names.end(), "Q4"), names.end()) << "the claimed one made way";
  // Dividing by the ticks of one day leaves the day number, so the exact moment of the draw does
  // not matter.
  EXPECT_EQ(Stored()->data->lastQuestTime / 864'000'000'000, SaveableQuestList::ToTicks(Utc("2026-03-10T12:00:00Z")) / 864'000'000'000);
}

}  // namespace
