#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

const std::string kScenarios = std::string(CRITTERLOOP_TEST_DIR) + "/scenarios/";

std::string LabelText(const ProgramRun& run, const std::string& path) {
  std::string text;
  for (const Json& line : run.lines) {
    if (line.value("dump", "") != path) continue;
    for (const Json& c : line["state"]["components"])
      if (c["type"] == "Text") text = c["text"].get<std::string>();
  }
  return text;
}

TEST(EndlessScenarioTest, AnUntouchedRunEndsAfterTenSecondsAndItsBestTimeIsReadByTheNextGame) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-endless-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string common = "--headless --scene Main --data-dir " + data.string() + " --trace - ";
  const ProgramRun run = RunProgram(common + "--frames 720 --script " + kScenarios + "endless_timeout.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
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
  ASSERT_FALSE(best.empty());
  EXPECT_NEAR(std::stoi(best), 10000, 17) << "milliseconds, give or take a frame";
  std::filesystem::remove_all(data);
}

}  // namespace
