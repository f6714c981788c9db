#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/OnlineServers.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;
using TestSupport::kScenarios;
using TestSupport::ProgramRun;

std::string LabelText(const ProgramRun& run, const std::string& path) {
  const Json text = run.LastDumped(path, "Text");
  return text.is_null() ? std::string() : text["text"].get<std::string>();
}

/// The game run as a player on one machine: its own data folder and device, signed in to
/// the server with the password from the environment, never from the command line.
ProgramRun Play(const std::string& url, const fs::path& data, const std::string& device, const std::string& player,
                const std::string& password, const std::string& args) {
  ::setenv("CRITTERLOOP_SERVICES_PASSWORD", password.c_str(), 1);
  const ProgramRun run = TestSupport::RunProgram("--headless --scene Main --trace - --services " + url +
                                                 " --services-user " + player + " --data-dir " + data.string() +
                                                 " --device-id " + device + " " + args);
  ::unsetenv("CRITTERLOOP_SERVICES_PASSWORD");
  return run;
}

TEST(OnlineScenarioTest, APlayerContinuesOnAnotherMachineAndSharesTheBestTimesWithOthers) {
  const fs::path dir = fs::temp_directory_path() / ("critterloop-online-scenario-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  TestSupport::OnlineServers servers;
  const std::string problem = servers.Start(dir / "servers");
  ASSERT_TRUE(problem.empty()) << "the online services cannot be started: " << problem;
  const std::string url = servers.services.url();

  // The first machine wins level 1, buys a double damage (150 gems less 75) and runs the
  // endless mode out.
  const ProgramRun won = Play(url, dir / "first", "machine-a", "ana", "ana's password",
                              "--frames 400 --script " + kScenarios + "level1_win.json");
  ASSERT_EQ(won.exitCode, 0) << won.raw;
  ASSERT_TRUE(won.Has("(Vesprin/SocialIntegration): Signed in as: ana")) << won.raw;
  const ProgramRun ran = Play(url, dir / "first", "machine-a", "ana", "ana's password",
                              "--frames 800 --script " + kScenarios + "online_shop_endless.json");
  ASSERT_EQ(ran.exitCode, 0) << ran.raw;
  EXPECT_TRUE(ran.Has("Score uploaded with True"));
  // A third player's endless run on a machine of their own.
  const ProgramRun other = Play(url, dir / "third", "machine-c", "cy", "cy's password",
                                "--frames 720 --script " + kScenarios + "endless_timeout.json");
  ASSERT_EQ(other.exitCode, 0) << other.raw;
  EXPECT_TRUE(other.Has("Score uploaded with True"));

  // The second machine, a fresh data folder, signs in as the same player.
  const ProgramRun second = Play(url, dir / "second", "machine-b", "ana", "ana's password",
                                 "--frames 250 --script " + kScenarios + "online_other_machine.json");
  ASSERT_EQ(second.exitCode, 0) << second.raw;
  EXPECT_EQ(second.LastDumped("/Game", "LevelManager")["maxPlayableLevel"], 1) << "level 2 is open";
  EXPECT_EQ(LabelText(second, "/Canvas/Panels/Menu/Gems/Count"), "75 gems");
  const std::string best = LabelText(second, "/Canvas/Panels/Endless/Card/Best");
  ASSERT_FALSE(best.empty());
  // Seconds with two decimals, as every time is shown.
  EXPECT_NEAR(std::stod(best), 10.0, 0.017) << "the first machine's endless time, give or take a frame";
  // Both ran ten seconds out untouched: the same time, the same rank, by name.
  EXPECT_EQ(LabelText(second, "/Canvas/Panels/Leaderboard/Card/Rows/Row 0").substr(0, 6), "1. ana");
  EXPECT_EQ(LabelText(second, "/Canvas/Panels/Leaderboard/Card/Rows/Row 1").substr(0, 5), "1. cy");
  EXPECT_EQ(LabelText(second, "/Canvas/Panels/Leaderboard/Card/You").substr(0, 7), "You: #1");

  // The right name with a wrong password is refused and plays signed out.
  const ProgramRun refused = Play(url, dir / "fourth", "machine-d", "ana", "not ana's password",
                                  "--frames 20 --script " + kScenarios + "endless_best.json");
  ASSERT_EQ(refused.exitCode, 0) << refused.raw;
  EXPECT_TRUE(refused.Has("answered 401: wrong secret for this player name"));
  EXPECT_TRUE(refused.Has("(Vesprin/SocialIntegration): Sign-in failed"));
  EXPECT_EQ(LabelText(refused, "/Canvas/Panels/Endless/Card/Best"), "Not Signed In");
  for (const ProgramRun* run : {&won, &ran, &other, &second, &refused}) {
    for (const char* password : {"ana's password", "cy's password", "not ana's password"})
      EXPECT_FALSE(run->Has(password)) << "a password in the game's output";
  }
  fs::remove_all(dir);
}

}  // namespace
