// What the folder services do beyond what every kind of services promises (that is in
// GameServicesContractTest.cpp): how they keep things in their folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/FolderGameServices.h"
#include "support/ServiceCalls.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::FolderGameServices;
using Engine::SavedGame;
using Engine::ServiceStatus;
using TestSupport::BytesAnswer;
using TestSupport::GameAnswer;
using TestSupport::OkAnswer;
using TestSupport::ScoresAnswer;

// Installs the folder services, signs in, opens a saved game and then looks at the files on disk.
// The calling helpers hand over a callback that fills a local answer and step frames until it is
// filled, since an answer comes in a later frame and not inside the call.
class FolderGameServicesTest : public TestSupport::TestWorld {
 protected:
  FolderGameServices& Install(const std::string& user = "ana") {
    return Engine::InstallFolderGameServices(world, {cloud, user});
  }
  template <class A>
  A& Await(A& answer) {
    for (int i = 0; i < 10 && !answer.got; ++i) Step();
    EXPECT_TRUE(answer.got) << "no answer came";
    return answer;
  }
  void SignIn(FolderGameServices& services) {
    OkAnswer signedIn;
    services.Authenticate(signedIn.Callback());
    // A failed ASSERT leaves this helper and not the test that called it. It also needs a function
    // returning void, which is why the result is not handed back.
    ASSERT_TRUE(Await(signedIn).Get<0>());
  }
  SavedGame Open(FolderGameServices& services, const std::string& name) {
    GameAnswer opened;
    services.OpenSavedGame(name, opened.Callback());
    EXPECT_EQ(Await(opened).Get<0>(), ServiceStatus::Success);
    // Without an answer there is nothing to take the game from, so an empty SavedGame goes back
    // and the failure Await has noted stands.
    return opened.got ? opened.Get<1>() : SavedGame{};
  }
  void Commit(FolderGameServices& services, const SavedGame& game, const std::string& bytes, std::int64_t playedMs) {
    GameAnswer committed;
    services.CommitSavedGame(game, bytes, playedMs, "", committed.Callback());
    Await(committed);
  }

  BytesAnswer Read(FolderGameServices& services, const SavedGame& game) {
    BytesAnswer read;
    services.ReadSavedGame(game, read.Callback());
    Await(read);
    return read;
  }
  ScoresAnswer Scores(FolderGameServices& services, const std::string& board, int top) {
    ScoresAnswer scores;
    services.LoadScores(board, top, scores.Callback());
    Await(scores);
    return scores;
  }

  fs::path cloud = dataDir / "cloud";
};

TEST_F(FolderGameServicesTest, ACommitReplacesTheBytesOfTheOneBeforeIt) {
  FolderGameServices& services = Install();
  EXPECT_EQ(services.folder(), cloud);
  SignIn(services);
  const SavedGame slot = Open(services, "slot 1");
  Commit(services, slot, "level 6", 50'000);
  Commit(services, slot, "level 7", 61'500);
  int bytesFiles = 0;
  // Adds 1 for a match and 0 otherwise, walking the whole tree so that the count does not depend
  // on the subfolders the services make.
  for (const auto& entry : fs::recursive_directory_iterator(cloud)) bytesFiles += entry.path().extension() == ".bytes";
  EXPECT_EQ(bytesFiles, 1) << "the replaced commit's bytes are gone";
}

TEST_F(FolderGameServicesTest, WithNoNameSetTheProfileIsThePlayersLogin) {
  const char* saved = std::getenv("USER");
  // Copied, because setenv may change what getenv pointed to; nullopt keeps an unset variable
  // apart from an empty one.
  const std::optional<std::string> user = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("USER", "carol", 1);
  // An EXPECT and not an ASSERT: the test must go on to the next line, or later tests in this
  // process would run with USER set to carol.
  EXPECT_EQ(Engine::InstallFolderGameServices(world, {cloud, ""}).profileName(), "carol");
  user ? ::setenv("USER", user->c_str(), 1) : ::unsetenv("USER");
}

TEST_F(FolderGameServicesTest, ADamagedSavedGameIsReportedAndLeftAsItWas) {
  FolderGameServices& services = Install();
  SignIn(services);
  const SavedGame slot = Open(services, "slot");
  Commit(services, slot, "progress", 1000);
  fs::path description;
  for (const auto& entry : fs::recursive_directory_iterator(cloud))
    if (entry.path().filename() == "slot.json") description = entry.path();
  ASSERT_FALSE(description.empty());
  // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk before
  // the services are asked again.
  std::ofstream(description) << "{\"name\": \"slot\", \"totalPlayedMs\": ";

  Engine::LogCapture log;
  GameAnswer opened, committed;
  services.OpenSavedGame("slot", opened.Callback());
  // 5000 ms is more than the 1000 already kept, so this commit would win on played time; it is the
  // damaged description that makes it fail.
  services.CommitSavedGame(slot, "over it", 5000, "", committed.Callback());
  EXPECT_EQ(Await(opened).Get<0>(), ServiceStatus::Failed);
  EXPECT_EQ(Await(committed).Get<0>(), ServiceStatus::Failed);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "The saved game " + description.string() + " is unreadable"));
  EXPECT_EQ(Engine::AtomicFile::Read(description), "{\"name\": \"slot\", \"totalPlayedMs\": ");
}

TEST_F(FolderGameServicesTest, FilesLeftDamagedOrHalfDoneAreToldApartAndTidied) {
  FolderGameServices& services = Install();
  SignIn(services);
  Engine::LogCapture log;
  // A leaderboard file that is an object without its scores (the file every profile shares).
  fs::create_directories(cloud / "leaderboards");
  std::ofstream(cloud / "leaderboards" / "meadow.json") << R"({"leaderboard": "meadow"})";
  ScoresAnswer scores = Scores(services, "meadow", 10);
  EXPECT_FALSE(scores.Get<0>());
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "meadow.json is unreadable (it has no \"scores\")"));

  // A revision a killed commit left behind goes at the next commit.
  const SavedGame slot = Open(services, "slot");
  Commit(services, slot, "one", 1000);
  fs::path saves;
  for (const auto& entry : fs::recursive_directory_iterator(cloud))
    if (entry.path().filename() == "slot.json") saves = entry.path().parent_path();
  std::ofstream(saves / "slot.7.bytes") << "from a commit cut short";
  // This commit takes revision 2, one past the commit before it, and not 8: the stray file does
  // not count as a revision. Both slot.1.bytes and slot.7.bytes are gone afterwards.
  Commit(services, slot, "two", 2000);
  std::vector<std::string> bytes;
  for (const auto& entry : fs::directory_iterator(saves))
    if (entry.path().extension() == ".bytes") bytes.push_back(entry.path().filename().string());
  EXPECT_EQ(bytes, (std::vector<std::string>{"slot.2.bytes"}));
  EXPECT_EQ(Read(services, slot).Get<1>(), "two");

  // A player name whose file name would be too long cannot sign in, and says why.
  FolderGameServices& longName = Install(std::string(90, 'A'));
  OkAnswer signedIn;
  longName.Authenticate(signedIn.Callback());
  EXPECT_FALSE(Await(signedIn).Get<0>());
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "is too long for the game services' folder"));
}

}  // namespace
