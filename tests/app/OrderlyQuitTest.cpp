#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace {

// Stopped with SIGTERM half way through a long headless run, with no level ended to save
// them, the catch statistics are on disk all the same: the run ends in order and saves.
TEST(OrderlyQuitTest, ASigtermEndsTheRunInOrderAndKeepsTheCatchesSinceTheLastLevelEnd) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-quit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const std::string script = (data / "catch.json").string();
  {
    // A statistics manager in the Bench scene, its (failed) load as the sign of a running
    // game, then a long wait.
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs(R"({"actions": [
      {"spawn": {"name": "Saves", "components": [{"type": "StatisticsManager"}]}},
      {"waitFrames": 2},
      {"call": "StatisticsManager.Load", "target": "/Saves"},
      {"waitFrames": 100000}
    ]})", f);
    std::fclose(f);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string program = TestSupport::ProgramPath();
    ::execl(program.c_str(), program.c_str(), "--headless", "--scene", "Bench", "--services", "none", "--frame-time",
            "0.016667", "--frames", "100000000", "--data-dir", data.c_str(), "--script", script.c_str(), "--trace",
            (data / "trace.jsonl").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Once it runs (its trace has the load's line), ask it to stop as a session manager would.
  for (int i = 0; i < 1000 && !(std::filesystem::exists(data / "trace.jsonl") &&
                                std::filesystem::file_size(data / "trace.jsonl") > 0);
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed instead of ending in order";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(data / "statistics.sav")) << "the statistics were saved as the run ended";
  std::filesystem::remove_all(data);
}

// Two games on one data folder would each save their own progress over the other's: the
// second one is told the folder is busy and ends, and the first plays on untouched.
TEST(OrderlyQuitTest, ASecondGameOnTheSameDataFolderIsToldItIsBusy) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-busy-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const std::string program = TestSupport::ProgramPath();
    ::execl(program.c_str(), program.c_str(), "--headless", "--scene", "Bench", "--services", "none", "--frames",
            "100000000", "--data-dir", data.c_str(), "--trace", (data / "trace.jsonl").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Once it has its lock file it holds the lock (taken as the file is made).
  for (int i = 0; i < 1000 && !std::filesystem::exists(data / ".lock"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const TestSupport::ProgramRun second =
      TestSupport::RunProgram("--headless --scene Bench --services none --frames 2 --data-dir " + data.string() + " --trace -");
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.Has("Another critterloop is playing on the data folder")) << second.raw.substr(0, 2000);
  ::kill(first, SIGTERM);
  int status = 0;
  ::waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first game ends in order";
  // Once it has ended, the folder is free again.
  const TestSupport::ProgramRun third =
      TestSupport::RunProgram("--headless --scene Bench --services none --frames 2 --data-dir " + data.string() + " --trace -");
  EXPECT_EQ(third.exitCode, 0) << third.raw.substr(0, 2000);
  std::filesystem::remove_all(data);
}

}  // namespace
