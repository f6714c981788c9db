#include <cmath>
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

ProgramRun RunOnTheBench(const std::string& script) {
  return RunProgram("--headless --scene Bench --seed 0 --frames 600 --script " + kScenarios + script + " --trace -");
}

// Each game event of the trace as its name and arguments, with the frame it came in.
struct Event {
  int frame;
  std::string text;
};
std::vector<Event> Events(const ProgramRun& run, const std::vector<std::string>& names) {
  std::vector<Event> out;
  for (const Json& line : run.lines) {
    const std::string name = line.value("event", "");
    for (const std::string& wanted : names) {
      if (name == wanted) out.push_back({line["frame"].get<int>(), name + " " + line["args"].dump()});
    }
  }
  return out;
}

// The component of this type in a dump line's state.
const Json* Component(const Json& dump, const std::string& type) {
  for (const Json& c : dump["state"]["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(BenchScenarioTest, AFingerAcrossTheSnailsSlimeCutsTheLineAndCostsALife) {
  const ProgramRun run = RunOnTheBench("snail_trail_cut.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  const auto events = Events(run, {"HealthLostDelegate", "critterDealDamageDelegate"});
  ASSERT_EQ(events.size(), 2u) << run.raw;
  EXPECT_EQ(events[0].text, "HealthLostDelegate []");
  EXPECT_EQ(events[1].text, R"(critterDealDamageDelegate [{"objectName":"Snail","name":"Snail","path":"/Snail"}])");

  // The line ran 1.45 units below the field's middle, and the snail's body stayed clear of it
  // all along: it was the slime behind it that cut the line.
  std::vector<const Json*> snail;
  for (const Json& line : run.lines)
    if (line.value("dump", "") == "/Snail") snail.push_back(&line);
  ASSERT_EQ(snail.size(), 2u);
  for (const Json* dump : snail) {
    const float y = (*dump)["state"]["position"][1].get<float>();
    const float radius = (*Component(*dump, "Snail"))["objectHeight"].get<float>();
    EXPECT_GT(y - radius, -1.45f + 0.1f) << dump->dump();
  }
  const Json& corners = (*Component(*snail.front(), "Snail"))["trailCorners"];
  EXPECT_GE(corners.size(), 2u) << "a trail long enough to be crossed";
}

TEST(BenchScenarioTest, ACaughtSpiderShootsAWebAndTheLineAcrossItCostsALife) {
  const ProgramRun run = RunOnTheBench("spider_web.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  const auto events = Events(run, {"OnObjectCapture", "BugDidDamage", "HealthLostDelegate", "critterDealDamageDelegate"});
  std::vector<std::string> texts;
  for (const Event& e : events) texts.push_back(e.text);
  const std::vector<std::string> expected{"OnObjectCapture []", R"(BugDidDamage ["Spider Critter"])",
                                          "HealthLostDelegate []"};
  EXPECT_EQ(texts, expected) << "a web's cut is the spider's damage, not a critter touching the line";

  // The loop caught the spider once (one hit point of two) and it shot a web straight
  // ahead, which had landed 2 units on when the second stroke crossed it.
  const Json* spider = nullptr;
  const Json* web = nullptr;
  for (const Json& line : run.lines) {
    if (line.value("dump", "") == "/Spider") spider = &line;
    if (line.value("dump", "") == "/SpiderWebProjectile") web = &line;
  }
  ASSERT_TRUE(spider && web) << run.raw;
  EXPECT_EQ((*Component(*spider, "Spider"))["currentHealthPoints"], 1);
  EXPECT_TRUE((*web)["state"]["active"].get<bool>());
  const Json& target = (*Component(*web, "SpiderWeb"))["TargetLocation"];
  const float shotFrom = (*spider)["state"]["position"][1].get<float>();
  EXPECT_NEAR(target[0].get<float>(), 0.0f, 0.05f);
  EXPECT_NEAR(target[1].get<float>() - shotFrom, 2.0f, 0.2f);
  EXPECT_EQ((*Component(*web, "Animator"))["parameters"]["Landed"], true);
}

}  // namespace
