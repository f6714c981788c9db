#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundations/utilities/TimeText.h"

namespace {

TEST(TimeTextTest, EveryTimeReadsAsSecondsWithTwoDecimals) {
  const struct {
    double seconds;
    const char* text;
  } times[] = {
      {12.3456, "12.35 s"}, {10.0, "10.00 s"}, {9.994, "9.99 s"}, {0.004, "0.00 s"}, {0.005, "0.01 s"},
      {-0.01, "0.00 s"},  // the clock just past its end
      {std::nan(""), "0.00 s"}, {std::numeric_limits<double>::infinity(), "0.00 s"}, {65.5, "65.50 s"},
  };
  for (const auto& t : times) EXPECT_EQ(TimeText::Seconds(t.seconds), t.text) << t.seconds;
  // A score as the leaderboard keeps it reads as the time it was made from.
  EXPECT_EQ(TimeText::Milliseconds(12345), "12.35 s");
  EXPECT_EQ(TimeText::Milliseconds(10000), TimeText::Seconds(10.0));
  EXPECT_EQ(TimeText::Milliseconds(-5), "0.00 s");
  EXPECT_FALSE(TimeText::Milliseconds(std::numeric_limits<std::int64_t>::max()).empty());
}

}  // namespace
