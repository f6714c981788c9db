/*
 * Checks what the player sees while signing in and loading, and the leaderboard calls and screen
 * that depend on the same services. The loading screen fires its login hook when the sign-in
 * attempt ends, successful or not, and its load hook once no save read is pending. The tests count
 * frames to pin that order, both without services and with slowed cloud reads. The leaderboard
 * tests report scores through the folder services and step until the answers arrive.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "platform/core/Log.h"
#include "platform/services/FolderGameServices.h"
#include "platform/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "services/LoginLoadScreen.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::ServiceOperation;

/// A loading screen whose hooks flip switches on two marker objects, with the progress and
/// statistics managers reading their records when the attempt ends.
class LoadingScreenTest : public TestSupport::TestWorld {
 protected:
  // Both markers start inactive, so an active one proves that its hook has run. Services have to
  // be installed before this call if the attempt is to find them.
  void Build_() {
    Build(Json::parse(R"({"name": "LoggedIn", "active": false})"));
    Build(Json::parse(R"({"name": "Loaded", "active": false})"));
    Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Text", "components": [{"type": "Text"}]}]})"));
    Build(Json::parse(R"({"name": "Saves", "components": [
        {"type": "ProjectPreferencesManager"}, {"type": "StatisticsManager"},
        {"type": "LoginLoadScreen", "loadingTextMesh": "/Canvas/Text",
         "onLogin": [{"target": "/LoggedIn", "call": "GameObject.SetActive", "arg": true}],
         "onLoad": [{"target": "/Loaded", "call": "GameObject.SetActive", "arg": true}]}]})"));
  }
  bool On(const std::string& name) { return world.Find("/" + name)->activeSelf(); }
  Engine::LogCapture log;
};

TEST_F(LoadingScreenTest, WithoutASignInTheLocalReadsEndAtOnceAndTheGameLoadsAFrameLater) {
  Build_();  // no services: the attempt fails at the first frame
  Step();
  // The login hook marks the end of the attempt, not its success: it has run here although nobody
  // is signed in.
  EXPECT_TRUE(On("LoggedIn"));
  EXPECT_FALSE(DataSaveLoad::IsLoading()) << "local reads finish within the call";
  EXPECT_FALSE(On("Loaded"));
  Step();
  EXPECT_TRUE(On("Loaded")) << "at the end of the next frame";
}

TEST_F(LoadingScreenTest, SignedInTheGameWaitsForTheLastSlowCloudRead) {
  auto& services = Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"});
  // Set before the scene is built, so that the managers' very first reads are already slowed.
  services.answers()->SetDelayFrames(ServiceOperation::ReadSavedGame, 30);
  Build_();
  Step(3);  // signed in, reads under way
  EXPECT_TRUE(On("LoggedIn"));
  EXPECT_TRUE(DataSaveLoad::IsLoading());
  // 23 frames have now passed, fewer than the 30 that a read takes. The next 20 make 43, enough
  // for the reads to answer and the load hook to follow.
  Step(20);
  EXPECT_FALSE(On("Loaded")) << "the reads are still out";
  Step(20);
  EXPECT_FALSE(DataSaveLoad::IsLoading());
  EXPECT_TRUE(On("Loaded"));
}

TEST_F(LoadingScreenTest, TheLoadingTextCountsUpToFourDotsAndStartsAgain) {
  Build_();
  auto& text = *world.Find("/Canvas/Text")->GetComponent<Engine::Text>();
  std::vector<std::string> seen;
  // 186 frames cover more than one round of dots. The expected list ends at the second text of a
  // new round, so changing the frame count or the pace of the text shifts what the last six
  // entries are.
  for (int i = 0; i < 6 * 31; ++i) {
    Step();
    // A text is kept only when it differs from the one before, so the list holds the changes and
    // not one entry per frame.
    if (seen.empty() || seen.back() != text.text) seen.push_back(text.text);
  }
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(seen.end() - 6, seen.end()),
            (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading....", "Loading.", "Loading.."}));
}

TEST(LeaderboardTest, ASurvivalTimeIsWholeMillisecondsAndNoScoreIsTheSmallestNumber) {
  EXPECT_EQ(LeaderboardManager::MillisecondsScore(12.5), 12500);
  // 12.5009 s is 12500.9 ms; rounding would give 12501, a better time than the player reached.
  EXPECT_EQ(LeaderboardManager::MillisecondsScore(12.5009), 12500) << "dropped, not rounded";
  // The smallest 64-bit number cannot be mistaken for a real time, which is never negative.
  EXPECT_EQ(LeaderboardManager::kNoScore, INT64_MIN);
}

class LeaderboardServicesTest : public TestSupport::TestWorld {};

TEST_F(LeaderboardServicesTest, APlayerWithoutAScoreGetsTheNoScoreValueAndThenTheirBest) {
  auto& services = Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"});
  services.Authenticate({});
  Step(2);
  // Both queries append here, so the final comparison checks the order as well: first the no-score
  // value, then 12500. The frames after the first query let it answer before a score exists.
  std::vector<std::int64_t> got;
  LeaderboardManager::GetPlayerScore(LeaderboardIDs::leaderboard_high_scores, [&](std::int64_t s) { got.push_back(s); });
  Step(2);
  Engine::LogCapture log;
  LeaderboardManager::SubmitScore(12500, LeaderboardIDs::leaderboard_high_scores);
  Step(2);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Score uploaded with True"));
  LeaderboardManager::GetPlayerScore(LeaderboardIDs::leaderboard_high_scores, [&](std::int64_t s) { got.push_back(s); });
  Step(2);
  EXPECT_EQ(got, (std::vector<std::int64_t>{LeaderboardManager::kNoScore, 12500}));
}

}  // namespace

namespace {

class LeaderboardScreenTest : public TestSupport::TestWorld {
 protected:
  std::string Line(const std::string& path) { return world.Find(path)->GetComponent<Engine::Text>()->text; }
};

TEST_F(LeaderboardScreenTest, ShowsTheTopTimesAndThePlayersRankOrSaysItIsSignedOut) {
  Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Board", "active": false, "components": [{"type": "LeaderboardScreen",
        "rows": ["/Canvas/Board/R0", "/Canvas/Board/R1", "/Canvas/Board/R2"], "playerRow": "/Canvas/Board/You",
        "statusText": "/Canvas/Board/Status"}],
       "children": [{"name": "R0", "components": [{"type": "Text"}]}, {"name": "R1", "components": [{"type": "Text"}]},
                    {"name": "R2", "components": [{"type": "Text"}]}, {"name": "You", "components": [{"type": "Text"}]},
                    {"name": "Status", "components": [{"type": "Text"}]}]}]})"));
  Engine::GameObject& board = *world.Find("/Canvas/Board");
  board.SetActive(true);
  // No services are installed yet, so the text is there as soon as the board is activated, without
  // a frame in between.
  EXPECT_EQ(Line("/Canvas/Board/Status"), "Not Signed In");

  // Two other players on the same services folder, then this one.
  for (const auto& [player, score] : {std::pair{"ana", 9000}, std::pair{"bo", 15000}, std::pair{"tester", 12500}}) {
    // Each round replaces the installed services with another player's on the same folder, where
    // the earlier scores remain. "tester" comes last and is therefore the player whose rank is
    // shown.
    auto& services = Engine::InstallFolderGameServices(world, {dataDir / "services", player});
    services.Authenticate({});
    Step(2);
    services.ReportScore("leaderboard_high_scores", score, {});
    Step(2);
  }
  // The board asks for scores when it is activated. It is still active from the signed-out check,
  // so it has to be switched off first.
  board.SetActive(false);
  board.SetActive(true);
  EXPECT_EQ(Line("/Canvas/Board/Status"), "Loading...");
  Step(2);
  // The longest time ranks first: 15000, 12500 and 9000 ms become 15.00, 12.50 and 9.00 s, which
  // puts "tester" second.
  EXPECT_EQ(Line("/Canvas/Board/R0"), "1. bo  15.00 s");
  EXPECT_EQ(Line("/Canvas/Board/R1"), "2. tester  12.50 s");
  EXPECT_EQ(Line("/Canvas/Board/R2"), "3. ana  9.00 s");
  EXPECT_EQ(Line("/Canvas/Board/You"), "You: #2  12.50 s");
  EXPECT_EQ(Line("/Canvas/Board/Status"), "");
}

}  // namespace
