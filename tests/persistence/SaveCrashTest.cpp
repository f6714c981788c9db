/*
 * Checks that a save is all or nothing by killing a process in the middle of it. In each of 300
 * rounds a forked child saves rising levels without pause, the parent kills it after a random
 * wait, reaps it and reads the file. The level read becomes the floor for the next round.
 */
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "persistence/SaveDataClass.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace {

class SaveCrashTest : public TestSupport::TestWorld {};

TEST_F(SaveCrashTest, AProcessKilledMidSaveAlwaysLeavesTheOldOrTheNewRecord) {
  constexpr const char* kFile = "CritterSaveDataTest.sav";
  SaveDataClass first;
  first.maxPlayableLevel = 1;
  DataSaveLoad::SaveObject(kFile, first);
  // The fixed seed repeats the waits, though not the exact point at which a kill lands.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> waitMicroseconds(0, 3000);
  int lastSeen = 1;
  for (int round = 0; round < 300; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves ever higher levels, as fast as it can, until it is killed.
      Engine::LogCapture quiet;
      SaveDataClass record;
      // The loop has no exit, so the child never runs on into the parent's checks.
      for (int level = lastSeen + 1;; ++level) {
        record.maxPlayableLevel = level;
        DataSaveLoad::SaveObject(kFile, record, false, [](bool) {});
      }
    }
    ::usleep(static_cast<useconds_t>(waitMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::optional<SaveDataClass> read;
    Engine::LogCapture quiet;
    DataSaveLoad::ReadSavedObject<SaveDataClass>(kFile, [&](SaveDataClass r) { read = r; });
    ASSERT_TRUE(read) << "round " << round << ": the file does not read";
    // Equal is allowed: with 40 on file the child starts at 41, and a kill before that save
    // completes leaves 40.
    EXPECT_GE(read->maxPlayableLevel, lastSeen) << "round " << round << ": an older record came back";
    lastSeen = read->maxPlayableLevel;
  }
  EXPECT_GT(lastSeen, 1) << "the children did save";
}

}  // namespace
