/*
 * Checks how a record moves between a local file and the player's cloud copy, using folder-backed
 * services that answer some frames after a call. The tests save locally while signed out, then
 * sign in and read; that read merges the two copies, uploads the result and removes the local file
 * only once the upload has succeeded. Failures are injected through services.answers() to show
 * that neither copy is lost on the way. Because answers arrive late, the helpers step the world
 * until a callback has run or a frame limit is reached.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/SaveDataClass.h"
#include "platform/core/Log.h"
#include "platform/services/FolderGameServices.h"
#include "services/SocialIntegration.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::ServiceOperation;

/// A world with the desktop services in its data folder, signed in as "tester" unless told
/// otherwise, and helpers that step until the cloud has answered.
class CloudSaveTest : public TestSupport::TestWorld {
 protected:
  static constexpr const char* kFile = "CritterSaveDataTest.sav";

  // The base class is constructed first, so `world` and `dataDir` are ready here. Installing the
  // services does not sign the player in; a test calls SignIn() when it wants that, and may save
  // locally before.
  CloudSaveTest() : services(Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"})) {}

  void SignIn() {
    services.Authenticate({});
    Step(2);
    ASSERT_TRUE(services.IsAuthenticated());
  }
  static SaveDataClass Level(int n) {
    SaveDataClass r;
    r.maxPlayableLevel = n;
    return r;
  }
  /// Saves locally, as a signed-out player's game does.
  void SaveLocal(int level) { DataSaveLoad::SaveObject(kFile, Level(level), true, [](bool) {}); }
  // Waits for the answer, not for success: the callback's result is ignored. The 20-frame limit
  // makes a missing answer end the helper instead of hanging the test.
  void SaveCloud(int level) {
    bool done = false;
    DataSaveLoad::SaveObject(kFile, Level(level), false, [&](bool) { done = true; });
    for (int i = 0; i < 20 && !done; ++i) Step();
  }
  struct Outcome {
    std::optional<SaveDataClass> record;
    bool failed = false;
  };
  // Returns what the read reported, either a record or a failure. The first check requires the
  // read to be still pending after the call, so this helper suits only a signed-in player.
  Outcome ReadCloud() {
    Outcome out;
    DataSaveLoad::ReadSavedObject<SaveDataClass>(kFile, [&](SaveDataClass r) { out.record = r; }, [&] { out.failed = true; });
    EXPECT_TRUE(DataSaveLoad::IsLoading());
    for (int i = 0; i < 20 && DataSaveLoad::IsLoading(); ++i) Step();
    Step(6);  // the upload of a merge, and its answer
    EXPECT_FALSE(DataSaveLoad::IsLoading());
    return out;
  }
  /// The cloud's copy, as the services hold it.
  Json CloudEnvelope() {
    // Goes to the services directly, past DataSaveLoad, so the check does not rely on the code
    // under test. The result is a null Json if no answer comes within 6 frames or the bytes do not
    // parse.
    std::optional<std::string> text;
    services.OpenSavedGame(kFile, [&](Engine::ServiceStatus, Engine::SavedGame game) {
      services.ReadSavedGame(game, [&](Engine::ServiceStatus, std::string bytes) { text = bytes; });
    });
    for (int i = 0; i < 6 && !text; ++i) Step();
    std::string error;
    return text ? Engine::ParseJson(*text, error).value_or(Json()) : Json();
  }
  bool LocalFile() const { return std::filesystem::exists(DataSaveLoad::LocalPath(kFile)); }

  Engine::FolderGameServices& services;
  Engine::LogCapture log;  // the store reports each read and save; the tests check outcomes
};

TEST_F(CloudSaveTest, AFirstSignInCarriesTheOfflineProgressIntoTheCloud) {
  SaveLocal(5);
  SignIn();
  const Outcome read = ReadCloud();
  ASSERT_TRUE(read.record);
  EXPECT_EQ(read.record->maxPlayableLevel, 5);
  const Json cloud = CloudEnvelope();
  // The cloud had no copy before, so the merged upload is the first and gets number 1.
  EXPECT_EQ(cloud["saveNumber"], 1) << cloud.dump();
  EXPECT_EQ(cloud["data"]["maxPlayableLevel"], 5);
  EXPECT_FALSE(LocalFile()) << "merged, so gone";
}

TEST_F(CloudSaveTest, AnOlderLocalFileLosesToTheCloudWhichIsWrittenBackNumberedOnward) {
  SignIn();
  SaveCloud(9);
  SaveCloud(9);  // number 2 now
  services.SignOut();
  // A local file stamped earlier than the cloud copy.
  std::filesystem::create_directories(DataSaveLoad::LocalPath(kFile).parent_path());
  // Written by hand to control the stamp, which SaveObject would set itself. The temporary stream
  // closes at the end of the statement, so the file is complete before the sign-in.
  std::ofstream(DataSaveLoad::LocalPath(kFile)) << R"({"lastSaved": 1, "saveNumber": 0, "data": {"maxPlayableLevel": 2}})";
  SignIn();
  const Outcome read = ReadCloud();
  ASSERT_TRUE(read.record);
  EXPECT_EQ(read.record->maxPlayableLevel, 9);
  // The two cloud saves took numbers 1 and 2. The cloud's record wins and is written back as 3;
  // counting on from the local file's 0 would have given 1.
  EXPECT_EQ(CloudEnvelope()["saveNumber"], 3);
  EXPECT_FALSE(LocalFile());
}

TEST_F(CloudSaveTest, ALocalFileStaysUntilTheCloudHasTheMergedRecord) {
  SaveLocal(4);
  SignIn();
  // Without a count the failure lasts until it is set to 0 below, so the first merge cannot upload
  // while the second can.
  services.answers()->Fail(ServiceOperation::CommitSavedGame);
  const Outcome read = ReadCloud();
  ASSERT_TRUE(read.record) << "the local record is still the result";
  EXPECT_TRUE(LocalFile()) << "the upload failed: the only copy stays";
  services.answers()->Fail(ServiceOperation::CommitSavedGame, 0);
  EXPECT_TRUE(ReadCloud().record);
  EXPECT_FALSE(LocalFile());
}

TEST_F(CloudSaveTest, AFailedDataRequestEndsUnsuccessfulAndTheGameNoLongerLoading) {
  SignIn();
  SaveCloud(3);
  services.answers()->Fail(ServiceOperation::ReadSavedGame);
  const Outcome read = ReadCloud();
  EXPECT_TRUE(read.failed);
  EXPECT_FALSE(read.record);
  // The reason is kept per file name, which lets a caller tell a copy that could not be reached
  // from one that does not exist.
  EXPECT_EQ(DataSaveLoad::LastReadFailure(kFile), DataSaveLoad::ReadFailure::Unreachable);
}

TEST_F(CloudSaveTest, PlayedTimeGrowsOneMinuteASavePastAnHour) {
  SignIn();
  for (int i = 0; i < 62; ++i) SaveCloud(i);
  std::optional<Engine::SavedGame> game;
  services.OpenSavedGame(kFile, [&](Engine::ServiceStatus, Engine::SavedGame g) { game = g; });
  Step(2);
  ASSERT_TRUE(game);
  // 62 saves at 60,000 ms each give 3,720,000 ms, or 1 hour 2 minutes. Going past 60 catches a
  // total that drops the hours.
  EXPECT_EQ(game->totalPlayedMs, 62 * 60 * 1000);
  EXPECT_EQ(game->description.rfind("Saved at: ", 0), 0u) << game->description;
}

TEST_F(CloudSaveTest, AFreshRecordIsNeverSavedOverACloudCopyThatCouldNotBeRead) {
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"}]})"));
  ProjectPreferencesManager& progress = *ProjectPreferencesManager::Instance();
  SignIn();
  SaveCloud(12);
  // Just one open fails, and LoadData's read uses it up, so the cloud check further down can open
  // the saved game again.
  services.answers()->Fail(ServiceOperation::OpenSavedGame, 1);
  progress.LoadData();
  for (int i = 0; i < 10; ++i) Step();
  ASSERT_TRUE(progress.currentlyLoadedData);
  EXPECT_EQ(progress.currentlyLoadedData->maxPlayableLevel, 0) << "plays on from a fresh record";
  // Memory holds level 0 and the cloud level 12, so this save has to be held back although the
  // services would now accept it.
  progress.SaveData();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(CloudEnvelope()["data"]["maxPlayableLevel"], 12) << "the player's progress is still there";

  progress.LoadData();  // reachable again: the real record
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(progress.currentlyLoadedData->maxPlayableLevel, 12);
}

}  // namespace
