/*
 * Plays the whole program headless, two runs to a test, and reads what each run printed in its
 * trace. The first run earns or spends something, the second starts anew on the same data folder
 * and must show what was kept. The folder is all that links them, so the order of the runs
 * matters, and it is emptied before the first so that nothing older is read.
 */
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

using TestSupport::kScenarios;

// A text that was never dumped comes back as an empty string, so a missing label fails the
// caller's check instead of throwing on a null value.
std::string LabelText(const ProgramRun& run, const std::string& path) {
  const Json text = run.LastDumped(path, "Text");
  return text.is_null() ? std::string() : text["text"].get<std::string>();
}

TEST(EndlessScenarioTest, AnUntouchedRunEndsAfterTenSecondsAndItsBestTimeIsReadByTheNextGame) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-endless-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string common = "--headless --scene Main --data-dir " + data.string() + " --trace - ";
  // 720 frames at 60 a second are 12 seconds, which leaves two after the ten the run should last.
  const ProgramRun run = RunProgram(common + "--frames 720 --script " + kScenarios + "endless_timeout.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  // Minus one is far outside the tolerance below, so a run without an infiniteEnd event fails
  // there.
  float survived = -1.0f;
  bool uploaded = false;
  for (const Json& line : run.lines) {
    if (line.value("event", "") == "infiniteEnd") survived = line["args"][0].get<float>();
    if (line.value("text", "") == "Score uploaded with True") uploaded = true;
  }
  EXPECT_NEAR(survived, 10.0f, 1.0f / 60.0f + 1e-3f);
  EXPECT_TRUE(uploaded) << "the score reached the leaderboard service";
  EXPECT_EQ(LabelText(run, "/Canvas/Panels/Endless Over/Card/Time").substr(0, 8), "Time: 10");

  const ProgramRun next = RunProgram(common + "--frames 20 --script " + kScenarios + "endless_best.json");
  ASSERT_EQ(next.exitCode, 0) << next.raw;
  const std::string best = LabelText(next, "/Canvas/Panels/Endless/Card/Best");
  // std::stod throws on a text without a number, so an empty label has to stop the test here.
  ASSERT_FALSE(best.empty());
  // The stored milliseconds, shown in seconds as every time is, give or take a frame.
  EXPECT_NEAR(std::stod(best), 10.0, 0.02) << best;
  // std::stod stops reading after the number, so the unit needs a check of its own.
  EXPECT_TRUE(best.ends_with(" s")) << best;
  std::filesystem::remove_all(data);
}

}  // namespace

namespace {

TEST(ShopScenarioTest, ADoubleDamageBoughtDoublesTheSecondLoopAndTheCountsAndGemsSurviveARestart) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-shop-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string common = "--headless --scene Main --data-dir " + data.string() + " --trace - ";
  const ProgramRun run = RunProgram(common + "--frames 420 --script " + kScenarios + "shop_powerup.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::vector<std::string> events;
  for (const Json& line : run.lines) {
    const std::string name = line.value("event", "");
    if (name == "WalletChange" || name == "OnPowerupUsed" || name == "Analytics") events.push_back(name + " " + line["args"].dump());
  }
  // Comparing the whole list fixes the order and the number of events too: a second wallet change
  // or a use reported twice would fail.
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"(WalletChange [{"payoutSubtype":"gems","value":"75"}])",
                        R"(WalletChange [{"payoutSubtype":"gems","value":"0"}])",
                        R"(Analytics ["powerup_used",{"powerupUsed":"doubleDamage","level_id":3}])",
                        R"(OnPowerupUsed ["doubleDamage"])"}));
  EXPECT_EQ(run.LastDumped("/Powerups", "PowerupManager")["doubleDamageAmount"], 1);
  // Two loops in one stroke round the golden ladybug of level 4 (3 hit points): the first
  // takes 1, the second 2 with double damage (1 without), so it is caught.
  const Json golden = run.LastDumped("/GoldenLadyBug", "LadyBug");
  // The combo tells a stroke that closed too few loops from a doubling that had no effect.
  EXPECT_EQ(golden["currentCombo"], 2);
  EXPECT_EQ(golden["currentHealthPoints"], 0) << golden.dump();

  const ProgramRun next = RunProgram(common + "--frames 60 --script " + kScenarios + "shop_after.json");
  ASSERT_EQ(next.exitCode, 0) << next.raw;
  // This process bought nothing itself, so the one powerup left must come from the data folder.
  EXPECT_EQ(next.LastDumped("/Powerups", "PowerupManager")["doubleDamageAmount"], 1);
  EXPECT_EQ(next.LastDumped("/Canvas/Panels/Menu/Gems/Count", "Text")["text"], "0 gems");
  std::filesystem::remove_all(data);
}

}  // namespace
