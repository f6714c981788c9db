#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

using TestSupport::kScenarios;

// The game events of a level, in the order the trace has them, each with its arguments.
std::vector<std::string> LevelEvents(const ProgramRun& run) {
  static const std::vector<std::string> kLevelEvents{"critterCaptureDelegate", "critterDealDamageDelegate",
                                                     "HealthLostDelegate", "NoHealthDelegate", "levelEnd"};
  std::vector<std::string> events;
  for (const Json& line : run.lines) {
    const std::string name = line.value("event", "");
    if (std::find(kLevelEvents.begin(), kLevelEvents.end(), name) == kLevelEvents.end()) continue;
    events.push_back(name + " " + line["args"].dump());
  }
  return events;
}

// The level mode's highest playable level in the last dump of the game object.
int MaxPlayableLevel(const ProgramRun& run) {
  int level = -1;
  for (const Json& line : run.lines) {
    if (line.value("dump", "") != "/Game") continue;
    for (const Json& c : line["state"]["components"]) {
      if (c["type"] == "LevelManager") level = c["maxPlayableLevel"].get<int>();
    }
  }
  return level;
}

TEST(LevelScenarioTest, TheFirstLevelIsWonWithALoopAndLostWithThreeCuts) {
  const std::string ladybug = R"([{"objectName":"LadyBug","name":"LadyBug","path":"/LadyBug"}])";
  struct Case {
    const char* script;
    std::vector<std::string> events;
    int maxPlayableLevel;
  };
  const Case cases[] = {
      {"level1_win.json", {"critterCaptureDelegate " + ladybug, "levelEnd [0,false]"}, 1},
      {"level1_lose.json",
       {"HealthLostDelegate []", "critterDealDamageDelegate " + ladybug, "HealthLostDelegate []",
        "critterDealDamageDelegate " + ladybug, "HealthLostDelegate []", "NoHealthDelegate []", "levelEnd [0,true]",
        "critterDealDamageDelegate " + ladybug},
       0},
  };
  for (const Case& c : cases) {
    const ProgramRun run =
        RunProgram("--headless --scene Main --frames 400 --script " + kScenarios + c.script + " --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    EXPECT_EQ(LevelEvents(run), c.events) << c.script;
    EXPECT_EQ(MaxPlayableLevel(run), c.maxPlayableLevel) << c.script;
    for (const Json& line : run.lines) {
      // A first start has no save files yet; the save store says so for each record.
      if (line.value("text", "").starts_with("Failed to read file ")) continue;
      EXPECT_NE(line.value("level", ""), "error") << c.script << ": " << line.dump();
    }
  }
}

}  // namespace
