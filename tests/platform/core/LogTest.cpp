/*
 * Checks that a LogCapture records log lines with their levels while it is alive and keeps them
 * off standard error, and that normal output returns once it is destroyed. The test framework's
 * own stderr capture is started first, so a line that slips past the LogCapture shows up there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

using Engine::Log;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

TEST(LogCaptureTest, SeesEachLineWithItsLevelAndKeepsItOffStandardError) {
  testing::internal::CaptureStderr();
  {
    LogCapture capture;
    Log::Info("loaded level 3");
    Log::Warning("save file is old");
    Log::Error("no sound device");
    Log::Error("no sound device again");

    // An ASSERT, since the indexing below would run past the end if lines were missing.
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[1].text, "save file is old");
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // The text matches as a part of the line, so both error lines count.
    EXPECT_EQ(capture.Count(LogLevel::Error, "sound device"), 2);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "level 3"));
    EXPECT_FALSE(capture.Has(LogLevel::Warning, "level 3")) << "the level is part of the match";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Once the capture is gone, lines reach standard error again, with their level.
  testing::internal::CaptureStderr();
  Log::Warning("after the capture");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] after the capture\n");
}

TEST(LogCaptureTest, NestedCapturesBothSeeLines) {
  testing::internal::CaptureStderr();
  {
    LogCapture outer;
    {
      LogCapture inner;
      Log::Warning("both");
      EXPECT_TRUE(inner.Has(LogLevel::Warning, "both"));
    }
    Log::Info("outer only");
    // The outer capture got "both" although the inner one was active at the time, and it goes on
    // recording after the inner one ends.
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[0].text, "both");
    EXPECT_EQ(outer.lines()[1].text, "outer only");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
