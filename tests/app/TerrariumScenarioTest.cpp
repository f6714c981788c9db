// The terrarium as a player meets it, in two runs of the real program on one data folder:
// five ladybugs caught earn one for the terrarium; it and two decorations are dragged out of
// the bag, the fern moved and turned with two fingers, the stone moved a layer up. While that
// game still runs a second one on the same folder is refused; once it has ended in order, the
// next start finds every object where it was left, turned and layered as it was, and the
// owned and placed counts agree.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::kScenarios;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

/// The trace file's last dump of a component at a path (null when none).
Json LastDumpInFile(const std::filesystem::path& trace, const std::string& path, const std::string& type) {
  Json state;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() != '{') continue;
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || j.value("dump", "") != path) continue;
    for (const Json& c : j["state"]["components"])
      if (c["type"] == type) state = c;
  }
  return state;
}

std::map<std::string, Json> ByName(const Json& decorations) {
  std::map<std::string, Json> out;
  for (const Json& d : decorations) out[d["name"].get<std::string>()] = d;
  return out;
}

TEST(TerrariumScenarioTest, AnArrangementMadeByTouchIsFoundAsItWasLeftAfterARestart) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-terrarium-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const auto trace = data / "arrange.jsonl";
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const std::string program = TestSupport::ProgramPath();
    const std::string script = kScenarios + "terrarium_arrange.json";
    ::execl(program.c_str(), program.c_str(), "--headless", "--scene", "Main", "--services", "none", "--seed", "0",
            "--frames", "100000000", "--data-dir", data.c_str(), "--script", script.c_str(), "--trace", trace.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Whatever fails below, the first game does not outlive the test.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reaper{first};
  // The arranging is done once its last dumps are in the trace; the game plays on.
  Json arranged;
  for (int i = 0; i < 6000 && arranged.is_null(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    arranged = LastDumpInFile(trace, "/Saves", "DecorationSaveLoad");
    if (!arranged.is_null() && arranged["placed"].empty()) arranged = Json();  // the dump before the terrarium
  }
  ASSERT_FALSE(arranged.is_null()) << "the first game never finished arranging";
  const Json placed = LastDumpInFile(trace, "/Terrarium", "TerrariumManager")["decorations"];
  ASSERT_EQ(placed.size(), 3u) << placed.dump();

  const ProgramRun refused =
      RunProgram("--headless --scene Terrarium --services none --frames 3 --data-dir " + data.string() + " --trace -");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.Has("Another critterloop is playing on the data folder")) << refused.raw.substr(0, 2000);

  ::kill(first, SIGTERM);
  int status = 0;
  ::waitpid(first, &status, 0);
  reaper.pid = 0;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game ends in order";

  const ProgramRun after = RunProgram("--headless --scene Terrarium --services none --frames 5 --data-dir " + data.string() +
                                      " --script " + kScenarios + "terrarium_check.json --trace -");
  ASSERT_EQ(after.exitCode, 0) << after.raw.substr(0, 3000);
  const auto before = ByName(placed);
  const auto now = ByName(after.LastDumped("/Terrarium", "TerrariumManager")["decorations"]);
  ASSERT_EQ(now.size(), 3u);
  // What the player left: the fern moved and turned a quarter, the stone a layer up.
  EXPECT_NEAR(before.at("Fern")["rot"].get<double>(), 90.0, 0.1);
  EXPECT_EQ(before.at("Stone")["layer"], "Front");
  for (const std::string name : {"Fern", "Stone"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(now.at(name)["layer"], before.at(name)["layer"]);
    EXPECT_NEAR(now.at(name)["rot"].get<double>(), before.at(name)["rot"].get<double>(), 1e-3);
    for (int axis : {0, 1})
      EXPECT_NEAR(now.at(name)["pos"][axis].get<double>(), before.at(name)["pos"][axis].get<double>(), 1e-4);
  }
  // The ladybug walked on until the game ended; it is where that game last saved it.
  Json files;
  for (const Json& line : after.lines)
    if (line.contains("files")) files = line["files"];
  Json savedBug;
  for (const Json& layer : files["terrarium.sav"]["data"]["layers"])
    for (const Json& d : layer["decos"])
      if (d["name"] == "TerrariumLadyBug") savedBug = d;
  ASSERT_FALSE(savedBug.is_null()) << files.dump();
  EXPECT_EQ(now.at("TerrariumLadyBug")["layer"], "Middle");
  EXPECT_NEAR(now.at("TerrariumLadyBug")["pos"][0].get<double>(), savedBug["loc"]["pos"]["x"].get<double>(), 1e-4);
  EXPECT_NEAR(now.at("TerrariumLadyBug")["pos"][1].get<double>(), savedBug["loc"]["pos"]["y"].get<double>(), 1e-4);
  EXPECT_NEAR(now.at("TerrariumLadyBug")["rot"].get<double>(), savedBug["loc"]["rot"].get<double>(), 1e-3);

  // One of each placed, a moss still in the bag: the counts agree with what is placed.
  const Json saves = after.LastDumped("/Saves", "DecorationSaveLoad");
  EXPECT_EQ(saves["owned"], arranged["owned"]);
  EXPECT_EQ(saves["owned"]["TerrariumLadyBug"], 1);
  EXPECT_EQ(saves["placed"], Json::parse(R"({"Fern": 1, "Stone": 1, "TerrariumLadyBug": 1})"));
  for (const auto& [item, count] : std::map<std::string, std::string>{{"TerrariumLadyBug", "0"}, {"Fern", "0"}, {"Moss", "1"}, {"Stone", "0"}})
    EXPECT_EQ(after.LastDumped("/Canvas/Inventory/Viewport/Items/" + item + "/Count", "Text")["text"], count) << item;
  std::filesystem::remove_all(data);
}

}  // namespace
