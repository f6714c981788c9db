/*
 * Checks weighted random choice in three forms: a single roulette draw over integer weights, a
 * percentage chance that grows after misses, and a picker whose entries gain weight while they go
 * unchosen. Results are random, so the tests either repeat a case with one possible answer or draw
 * many times and compare shares within a tolerance. The picker tests also read its weights between
 * draws, since each draw changes the odds of the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundations/utilities/ProbabilityUtils.h"
#include "support/TestWorld.h"

namespace {

class ProbabilityUtilsTest : public TestSupport::TestWorld {};

// Each row has one possible answer whatever is drawn, so 200 repeats can catch a stray index at
// the edge of the range. No weights and all-zero weights both give -1.
TEST_F(ProbabilityUtilsTest, RouletteReturnsOnlyWeightedIndicesOrMinusOne) {
  struct Case {
    std::vector<int> weights;
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 5}, 2}, {{0, 3, 0}, 1}, {{7}, 0}, {{0, 0}, -1}, {{}, -1},
  };
  for (const Case& c : cases) {
    for (int draw = 0; draw < 200; ++draw) {
      ASSERT_EQ(ProbabilityUtils::GetRouletteIndex(c.weights), c.expected) << "draw " << draw;
    }
  }
}

TEST_F(ProbabilityUtilsTest, RouletteChoosesInProportionToTheWeights) {
  const std::vector<int> weights{1, 3, 0, 4};
  constexpr int draws = 8000;
  std::vector<int> counts(weights.size(), 0);
  for (int i = 0; i < draws; ++i) {
    const int k = ProbabilityUtils::GetRouletteIndex(weights);
    ASSERT_GE(k, 0);  // every draw lands somewhere: the top of the range is never drawn
    ++counts[k];
  }
  // The weights add up to 8, so index 0 expects 1/8 of the draws. At 8000 draws the standard
  // deviation of a share is below 0.006, which makes 0.02 a wide margin.
  EXPECT_NEAR(counts[0] / double(draws), 1.0 / 8, 0.02);
  EXPECT_NEAR(counts[1] / double(draws), 3.0 / 8, 0.02);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[3] / double(draws), 4.0 / 8, 0.02);
}

TEST_F(ProbabilityUtilsTest, CumulativeChanceGrowsAfterMissesAndResetsOnAHit) {
  ProbabilityUtils::Cumulative fromNothing(0, 100);
  EXPECT_EQ(fromNothing.currentProb, 0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(fromNothing.IsHit());  // 0 percent never hits...
    EXPECT_EQ(fromNothing.currentProb, 100);
    EXPECT_TRUE(fromNothing.IsHit());  // ...and 100 percent always does
    EXPECT_EQ(fromNothing.currentProb, 0);
  }

  // The chance runs 10, 40, 70, 100 over successive misses, so the fourth try has to hit and the
  // loop ends after at most three misses.
  ProbabilityUtils::Cumulative growing(10, 30);
  int misses = 0;
  while (!growing.IsHit()) {
    ++misses;
    ASSERT_EQ(growing.currentProb, 10 + 30 * misses);
  }
  EXPECT_LE(misses, 3);  // by the fourth try the chance is past 100 percent
  EXPECT_EQ(growing.currentProb, 10);
}

TEST_F(ProbabilityUtilsTest, PickerWithBaseZeroNeverRepeatsTheLastEntry) {
  ProbabilityUtils::Picker<std::string> picker(0, 5, {"LadyBug", "Snail", "Spider"});
  EXPECT_TRUE(picker.currentProbs.empty());

  const std::optional<std::string> first = picker.GetNext();
  ASSERT_TRUE(first);
  // After the first draw the winner falls to the base of 0, while the other two have gained the
  // step of 5 and stand at 6. A zero weight can't be drawn next time, hence no repeats.
  for (std::size_t i = 0; i < picker.objects.size(); ++i) {
    EXPECT_EQ(picker.currentProbs[i], picker.objects[i] == *first ? 0 : 6) << picker.objects[i];
  }

  std::string last = *first;
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) {
    const std::optional<std::string> next = picker.GetNext();
    ASSERT_TRUE(next);
    ASSERT_NE(*next, last);
    last = *next;
    for (std::size_t k = 0; k < picker.objects.size(); ++k) seen[k] += picker.objects[k] == last;
  }
  // An even spread would give about 100 of the 300 draws to each entry; 50 leaves room for chance.
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST_F(ProbabilityUtilsTest, PickerOverOneEntryRunsDryEveryOtherCall) {
  ProbabilityUtils::Picker<std::string> single(0, 5, {"LadyBug"});
  // The first hit drops the sole weight to 0, so the second call has nothing to draw and returns
  // nullopt. That call still adds 5, which makes the third succeed.
  EXPECT_EQ(single.GetNext(), "LadyBug");
  EXPECT_EQ(single.GetNext(), std::nullopt);
  EXPECT_EQ(single.currentProbs, std::vector<int>{5});  // the weight still grows while dry
  EXPECT_EQ(single.GetNext(), "LadyBug");

  ProbabilityUtils::Picker<std::string> empty(0, 5, {});
  EXPECT_EQ(empty.GetNext(), std::nullopt);
}

}  // namespace
