// The save store's guard, on every record: a copy that is there but could not be read or
// reached is never written over, whatever route the game takes to it.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gameflow/PowerupManager.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/FolderGameServices.h"
#include "services/SocialIntegration.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::ServiceOperation;
using Engine::ServiceStatus;

constexpr const char* kProgress = "CritterSaveDataTest.sav";
constexpr const char* kStatistics = "statistics.sav";
constexpr const char* kWallet = "savedPurchases.sav";

/// A player with a real history in the cloud (level 12, 5000 gems and the no-adverts unlock,
/// 40 ladybugs), the three records' owners in the scene, and the folder services signed in
/// as "tester".
class SaveGuardTest : public TestSupport::TestWorld {
 protected:
  SaveGuardTest() : services(Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"})) {
    content.LoadAssets({
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 150})")},
        {"NoAds.json", Json::parse(R"({"type": "BoolPurchaseObject", "name": "NoAds", "payoutSubtype": "noads"})")},
    });
    gems = content.Find<CurrencyPurchaseObject>("Gems");
    noAds = content.Find<BoolPurchaseObject>("NoAds");
  }

  void SignIn() {
    services.Authenticate({});
    Step(2);
    ASSERT_TRUE(services.IsAuthenticated());
  }
  /// Commits bytes to a saved game directly, as another machine of the player's would.
  void PutCloud(const std::string& name, const std::string& bytes, std::int64_t playedMs = 60000) {
    bool done = false;
    services.OpenSavedGame(name, [&](ServiceStatus, Engine::SavedGame game) {
      services.CommitSavedGame(game, bytes, playedMs, "by hand", [&](ServiceStatus, Engine::SavedGame) { done = true; });
    });
    for (int i = 0; i < 6 && !done; ++i) Step();
    ASSERT_TRUE(done);
  }
  static std::string Envelope(const std::string& data) {
    return R"({"lastSaved": 133000000000000000, "saveNumber": 7, "data": )" + data + "}";
  }
  void PutHistory() {
    PutCloud(kProgress, Envelope(R"({"maxPlayableLevel": 12, "doubleDamageOwned": 5, "reinforcedNetOwned": 2, "continueCreditOwned": 1})"));
    PutCloud(kWallet, Envelope(R"([{"name": "gems", "data": "5000"}, {"name": "noads", "data": "True"}])"));
    PutCloud(kStatistics, Envelope(R"({"stats": [{"name": "LadyBug", "count": 40}]})"));
  }
  /// The cloud's bytes of a saved game ("" for none).
  std::string CloudBytes(const std::string& name) {
    std::optional<std::string> text;
    services.OpenSavedGame(name, [&](ServiceStatus, Engine::SavedGame game) {
      services.ReadSavedGame(game, [&](ServiceStatus, std::string bytes) { text = bytes; });
    });
    for (int i = 0; i < 6 && !text; ++i) Step();
    return text.value_or("");
  }
  Json CloudData(const std::string& name) {
    std::string error;
    const auto j = Engine::ParseJson(CloudBytes(name), error);
    return j && j->is_object() && j->contains("data") ? (*j)["data"] : Json();
  }
  void Managers() {
    Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}, {"type": "StatisticsManager"},
        {"type": "IAPPurchaser", "purchaseObjects": ["Gems", "NoAds"], "saveOnChange": true, "loadSettings": "SocialSignIn"}]})"));
    Step();
  }
  /// The end of a sign-in attempt, and frames until every read has answered.
  void Attempt(bool success = true) {
    SocialIntegration::SignInCallback(success);
    for (int i = 0; i < 30 && DataSaveLoad::IsLoading(); ++i) Step();
    Step(8);
  }
  void WriteLocal(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(DataSaveLoad::LocalPath(name), std::ios::binary) << bytes;
  }
  std::string LocalBytes(const std::string& name) {
    std::ifstream in(DataSaveLoad::LocalPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Engine::FolderGameServices& services;
  std::shared_ptr<CurrencyPurchaseObject> gems;
  std::shared_ptr<BoolPurchaseObject> noAds;
  Engine::LogCapture log;
};

TEST_F(SaveGuardTest, AnUnreadableLocalFileLeavesTheCloudProgressAloneAtEveryStart) {
  SignIn();
  PutHistory();
  const std::string cloudBefore = CloudBytes(kProgress);
  WriteLocal(kProgress, "a progress file from another machine, not readable here");
  int told = 0;
  auto listening = DataSaveLoad::OnSavesHeld.Subscribe([&](std::string) { ++told; });
  Managers();
  Attempt();
  Attempt();  // the next start does the same
  EXPECT_EQ(CloudBytes(kProgress), cloudBefore) << "no fresh record over the player's cloud progress";
  EXPECT_EQ(LocalBytes(kProgress), "a progress file from another machine, not readable here");
  ProjectPreferencesManager::Instance()->SaveData();  // a win, a purchase
  Step(8);
  EXPECT_EQ(CloudBytes(kProgress), cloudBefore);
  EXPECT_EQ(told, 1) << "the player hears it once";
  listening.Reset();
}

TEST_F(SaveGuardTest, AFlakyNetworkAtStartResetsNoRecord) {
  SignIn();
  PutHistory();
  const std::string progress = CloudBytes(kProgress), wallet = CloudBytes(kWallet), stats = CloudBytes(kStatistics);
  Managers();
  services.answers()->Fail(ServiceOperation::OpenSavedGame, 3);  // the three reads
  Attempt();
  // A purchase and a level end on the starting values must not reach the cloud.
  gems->Consume(75);
  Statistics::IncrementCritterStatistic("LadyBug");
  Statistics::Save();
  ProjectPreferencesManager::Instance()->SaveData();
  Step(10);
  EXPECT_EQ(CloudBytes(kWallet), wallet);
  EXPECT_EQ(CloudBytes(kStatistics), stats);
  EXPECT_EQ(CloudBytes(kProgress), progress);
  // Reachable again: the next attempt brings the real records back, with the gems spent
  // meanwhile taken from the real count rather than lost or given back.
  Attempt();
  EXPECT_EQ(gems->Count(), 5000 - 75);
  EXPECT_TRUE(noAds->Unlocked());
  EXPECT_EQ(ProjectPreferencesManager::Instance()->currentlyLoadedData->maxPlayableLevel, 12);
}

TEST_F(SaveGuardTest, DamagedCloudBytesAreKeptAndNeverReadAsNothingSaved) {
  SignIn();
  PutHistory();
  const std::string truncated = CloudBytes(kProgress).substr(0, 40);
  PutCloud(kProgress, truncated, 120000);
  Managers();
  Attempt();
  EXPECT_EQ(CloudBytes(kProgress), truncated) << "the damaged revision is still there for whoever mends it";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "CritterSaveDataTest.sav")) << "and the player is warned";
  EXPECT_EQ(CloudBytes(kWallet).find("5000") != std::string::npos, true) << "the other records load as ever";
}

TEST_F(SaveGuardTest, AMergeThatLosesTheRaceKeepsTheLocalFile) {
  // Offline progress on this machine; meanwhile another game process on the same profile
  // commits a version with more time played, between this one's open and its commit.
  DataSaveLoad::SaveObject(kProgress, [] {
    SaveDataClass r;
    r.maxPlayableLevel = 10;
    return r;
  }(), true, [](bool) {});
  SignIn();
  Engine::FolderGameServices other(world, {dataDir / "services", "tester"});
  other.Authenticate({});
  Step(2);
  bool done = false;
  DataSaveLoad::ReadSavedObject<SaveDataClass>(kProgress, [&](SaveDataClass) { done = true; }, [&] { done = true; });
  Step(2);  // opened and read: the merge's upload is on its way
  other.OpenSavedGame(kProgress, [&](ServiceStatus, Engine::SavedGame game) {
    other.CommitSavedGame(game, Envelope(R"({"maxPlayableLevel": 3})"), 10 * 3600 * 1000, "the other process", {});
  });
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(std::filesystem::exists(DataSaveLoad::LocalPath(kProgress)))
      << "the cloud kept the other version: level 10 is only here";
}

TEST_F(SaveGuardTest, SignedInCatchesAreInTheCloudWhenTheGameQuits) {
  SignIn();
  Managers();
  Attempt();
  Statistics::IncrementCritterStatistic("Snail");
  Statistics::IncrementCritterStatistic("Snail");
  Engine::Application::Quitting.Raise();
  Engine::Application::FinishPendingWork(world);
  EXPECT_NE(CloudBytes(kStatistics).find(R"("count":2)"), std::string::npos) << CloudBytes(kStatistics);
}

TEST_F(SaveGuardTest, APurchaseBeforeTheCountsArrivedBuildsOnThemInsteadOfZero) {
  DataSaveLoad::SaveObject(kProgress, [] {
    SaveDataClass r;
    r.doubleDamageOwned = 5;
    r.reinforcedNetOwned = 2;
    r.continueCreditOwned = 1;
    return r;
  }(), true, [](bool) {});
  gems->SetCount(1000);
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}]})"));
  Build(Json::parse(R"({"name": "Powerups", "components": [{"type": "PowerupManager", "gems": "Gems"}]})"));
  Step();  // the menu is up, its Buy button too
  PowerupManager::Instance()->BuyDoubleDamage();
  Step(60);
  std::optional<SaveDataWrapper<SaveDataClass>> saved = DataSaveLoad::ReadLocalWrapped<SaveDataClass>(kProgress);
  ASSERT_TRUE(saved && saved->data);
  EXPECT_EQ(saved->data->doubleDamageOwned, 6);
  EXPECT_EQ(saved->data->reinforcedNetOwned, 2);
  EXPECT_EQ(saved->data->continueCreditOwned, 1);
  EXPECT_EQ(PowerupManager::Instance()->doubleDamageAmount, 6);
}

TEST_F(SaveGuardTest, TheServicesLockIsTriedWithABoundNotWaitedOnForever) {
  SignIn();
  // Another program holds the profile's folder lock.
  const auto lockFile = dataDir / "services" / "players" / "tester" / "saves" / "lock";
  std::filesystem::create_directories(lockFile.parent_path());
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::optional<ServiceStatus> status;
  services.OpenSavedGame(kProgress, [&](ServiceStatus s, Engine::SavedGame) { status = s; });
  Step(2);
  EXPECT_EQ(status, ServiceStatus::Failed);
  ::close(fd);
}

}  // namespace

namespace {

/// Numbers at the end of their range: each stays there (or the save is refused), with a
/// warning, and never wraps round into a value that reads as something else.
TEST_F(SaveGuardTest, CountsAtTheirLimitsStayThereOrAreRefusedNeverWrapped) {
  SignIn();
  // A played time one commit short of the largest: it stops at the largest.
  PutCloud(kProgress, Envelope(R"({"maxPlayableLevel": 3})"), INT64_MAX - 1000);
  bool saved = false;
  DataSaveLoad::SaveObject(kProgress, SaveDataClass{}, false, [&](bool ok) { saved = ok; });
  Step(8);
  EXPECT_TRUE(saved);
  std::optional<Engine::SavedGame> game;
  services.OpenSavedGame(kProgress, [&](ServiceStatus, Engine::SavedGame g) { game = g; });
  Step(2);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->totalPlayedMs, INT64_MAX);

  // A save number at the largest stays there, in the cloud and in a local file.
  PutCloud(kStatistics, R"({"lastSaved": 1, "saveNumber": 4294967295, "data": {"stats": []}})", INT64_MAX);
  DataSaveLoad::SaveObject(kStatistics, SavedStatistics{}, false, [&](bool ok) { saved = ok; });
  Step(8);
  EXPECT_TRUE(saved);
  std::string error;
  EXPECT_EQ(Engine::ParseJson(CloudBytes(kStatistics), error).value_or(Json())["saveNumber"], 4294967295u);
  WriteLocal(kWallet, R"({"lastSaved": 1, "saveNumber": 4294967295, "data": []})");
  DataSaveLoad::SaveObject(kWallet, std::vector<SavedPurchaseData>{}, true, [&](bool ok) { saved = ok; });
  EXPECT_TRUE(saved);
  EXPECT_EQ(DataSaveLoad::ReadLocalWrapped<std::vector<SavedPurchaseData>>(kWallet)->saveNumber, 4294967295u);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "stays at 4294967295"));

  // A saved game at its last revision number takes no more commits, and keeps what it has.
  const auto description = dataDir / "services" / "players" / "tester" / "saves" / "statistics%2Esav.json";
  Json stored = Json::parse(*Engine::AtomicFile::Read(description));
  stored["revision"] = INT64_MAX;
  std::ofstream(description) << stored.dump();
  std::optional<ServiceStatus> status;
  services.OpenSavedGame(kStatistics, [&](ServiceStatus, Engine::SavedGame g) {
    services.CommitSavedGame(g, "more", INT64_MAX, "", [&](ServiceStatus s, Engine::SavedGame) { status = s; });
  });
  Step(4);
  EXPECT_EQ(status, ServiceStatus::Failed);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "it has no revision number left"));
  EXPECT_EQ(Json::parse(*Engine::AtomicFile::Read(description))["revision"], INT64_MAX);
}

TEST_F(SaveGuardTest, APowerupCountAtItsLargestTakesNoGemsForOneMore) {
  gems->SetCount(1000);
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}]})"));
  Build(Json::parse(R"({"name": "Powerups", "components": [{"type": "PowerupManager", "gems": "Gems"}]})"));
  Step();
  PowerupManager& powerups = *PowerupManager::Instance();
  powerups.continueCreditAmount = INT_MAX;
  powerups.BuyContinueCredit();
  EXPECT_EQ(powerups.continueCreditAmount, INT_MAX);
  EXPECT_EQ(gems->Count(), 1000);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "No more of this powerup can be owned"));
}

}  // namespace
