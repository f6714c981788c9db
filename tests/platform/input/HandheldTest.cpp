/*
 * Checks that Handheld::Vibrate logs one Info line while no vibrator is set, and calls the
 * vibrator without logging once there is one.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Handheld.h"

namespace {

using Engine::LogLevel;

TEST(HandheldTest, VibrateLogsWhenThereIsNoDeviceAndCallsTheMotorWhenThereIs) {
  Engine::World world;  // the motor is the world's, and goes with it
  Engine::LogCapture log;
  Engine::Handheld::Vibrate();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, "Vibrate");

  int buzzes = 0;
  Engine::Handheld::SetVibrator([&buzzes] { ++buzzes; });
  Engine::Handheld::Vibrate();
  EXPECT_EQ(buzzes, 1);
  // The capture still holds the first call's line, so 1 means none was added.
  EXPECT_EQ(log.lines().size(), 1u) << "a real motor needs no log line";
}

}  // namespace
