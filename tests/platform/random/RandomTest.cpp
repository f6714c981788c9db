#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/World.h"
#include "platform/random/Random.h"

using Engine::Random;

namespace {

// The game draws through Random, which is the current world's generator.
class RandomGeneratorTest : public ::testing::Test {
 protected:
  Engine::World world;
};

// Seeds whose first draw is the very top / bottom of the generator's output, found once by
// search. Each test first checks the premise, so a change of generator fails loudly here.
constexpr std::uint32_t kSeedFirstValueIsOne = 2168589;
constexpr std::uint32_t kSeedFirstValueIsZero = 7343654;

TEST_F(RandomGeneratorTest, SameSeedReplaysTheSameSequence) {
  auto draw = [](std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::value());
      out.push_back(Random::Range(-3.0f, 3.0f));
      out.push_back(Random::insideUnitCircle().x);
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));

  // A replay recorded by an earlier build must still play the same: the raw sequence for a
  // seed is part of the replay format, not an implementation detail.
  Random::InitState(1);
  const std::array<std::uint32_t, 4> expected = {0x9190299Eu, 0xC1017B27u, 0xE3AF522Fu, 0x7D71FB05u};
  for (std::uint32_t word : expected) EXPECT_EQ(Random::NextUInt(), word);
}

TEST_F(RandomGeneratorTest, IntRangeStaysInsideHalfOpenRangeAndCoversIt) {
  struct Case {
    int min, max;
  };
  Random::InitState(3);
  for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{-7, 93}}) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
    for (int i = 0; i < 5000; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[static_cast<std::size_t>(v - c.min)];
    }
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "never drew " << c.min + int(k);
  }

  // The widest range there is must neither overflow nor leave it.
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }

  // An empty or reversed range gives its first bound.
  for (const Case c : {Case{4, 4}, Case{5, 2}, Case{INT_MAX, INT_MIN}}) {
    EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ", " << c.max;
  }
}

TEST_F(RandomGeneratorTest, IntRangeIsEvenAcrossItsValues) {
  // A die for the game's chance rolls: 60000 throws, each face within 6% of 10000. The
  // seed is fixed, so this is deterministic, not a flaky statistic.
  Random::InitState(11);
  std::array<int, 6> faces{};
  for (int i = 0; i < 60000; ++i) ++faces[static_cast<std::size_t>(Random::Range(0, 6))];
  for (int count : faces) EXPECT_NEAR(count, 10000, 600);
}

TEST_F(RandomGeneratorTest, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {
      {0.0f, 1.0f},
      {-1.0f, 1.0f},
      {2.5f, 7.25f},
      {-82.9911575f, 65.9206696f},  // rounding in min + (max - min) * 1 lands above max
      {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
      {3.0f, 3.0f},
  };

  Random::InitState(kSeedFirstValueIsOne);
  ASSERT_EQ(Random::value(), 1.0f);
  Random::InitState(kSeedFirstValueIsZero);
  ASSERT_EQ(Random::value(), 0.0f);

  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    Random::InitState(kSeedFirstValueIsOne);
    EXPECT_EQ(Random::Range(c.min, c.max), c.max);
    Random::InitState(kSeedFirstValueIsZero);
    EXPECT_EQ(Random::Range(c.min, c.max), c.min);

    Random::InitState(5);
    for (int i = 0; i < 20000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
    }
  }

  Random::InitState(6);
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST_F(RandomGeneratorTest, InsideUnitCircleIsInsideAndEvenByArea) {
  Random::InitState(9);
  constexpr int kPoints = 20000;
  int innerHalfRadius = 0;
  std::array<int, 4> quadrants{};
  for (int i = 0; i < kPoints; ++i) {
    const Engine::Vector2 p = Random::insideUnitCircle();
    ASSERT_LE(p.SqrMagnitude(), 1.0f) << p.x << ", " << p.y;
    if (p.SqrMagnitude() <= 0.25f) ++innerHalfRadius;
    ++quadrants[(p.x >= 0 ? 1u : 0u) + (p.y >= 0 ? 2u : 0u)];
  }
  // Even by area: the disc of half the radius holds a quarter of the points, not half, as it
  // would if the distance from the centre were drawn evenly.
  EXPECT_NEAR(innerHalfRadius / double(kPoints), 0.25, 0.02);
  for (int count : quadrants) EXPECT_NEAR(count / double(kPoints), 0.25, 0.02);
}

TEST(WorldRandomTest, EachWorldDrawsFromItsOwnGeneratorSeededFromItsDefinition) {
  Engine::RandomGenerator reference(1);
  const std::uint32_t firstDraw = reference.NextUInt();
  const std::uint32_t secondDraw = reference.NextUInt();
  Engine::WorldDef def;
  def.seed = 1;
  Engine::World first(def);
  Engine::World second(def);  // the newest world is current
  EXPECT_EQ(Random::NextUInt(), firstDraw);
  EXPECT_EQ(Random::NextUInt(), secondDraw);
  Engine::World::Scope scope(first);
  EXPECT_EQ(Random::NextUInt(), firstDraw) << "the second world's draws left the first one's generator alone";
}

}  // namespace
