#include "platform/random/Random.h"

#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Random");

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32: spreads one seed over the four words of state.
std::uint32_t SplitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

void RandomGenerator::InitState(std::uint32_t seed) {
  for (auto& word : state_) word = SplitMix(seed);
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // the one bad state
}

std::uint32_t RandomGenerator::NextUInt() {
  const std::uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: every value of the range equally likely.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::value() {
  // 24 bits over 2^24 - 1 steps, so that 0 and 1 both come up.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  // Not min + (max - min) * t: that rounds past max for some ranges and overflows to
  // infinity for the widest ones. std::lerp gives max exactly at t = 1 and stays between.
  return std::lerp(minInclusive, maxInclusive, value());
}

Vector2 RandomGenerator::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

WorldRandom::WorldRandom(World& world) : RandomGenerator(world.definition().seed) {}

namespace {
RandomGenerator* Generator() {
  World* world = World::TryCurrent();
  ENGINE_FAIL_IF_V(!world, "a random number was drawn with no world running", nullptr);
  return &world->Service<WorldRandom>();
}
}  // namespace

bool Random::seedFixed() {
  const World* world = World::TryCurrent();
  return !world || !world->definition().seedFromGame;
}

void Random::InitState(std::uint32_t seed) {
  if (RandomGenerator* g = Generator()) g->InitState(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
  RandomGenerator* g = Generator();
  return g ? g->Range(minInclusive, maxExclusive) : minInclusive;
}
float Random::Range(float minInclusive, float maxInclusive) {
  RandomGenerator* g = Generator();
  return g ? g->Range(minInclusive, maxInclusive) : minInclusive;
}
float Random::value() {
  RandomGenerator* g = Generator();
  return g ? g->value() : 0.0f;
}
Vector2 Random::insideUnitCircle() {
  RandomGenerator* g = Generator();
  return g ? g->insideUnitCircle() : Vector2{};
}
std::uint32_t Random::NextUInt() {
  RandomGenerator* g = Generator();
  return g ? g->NextUInt() : 0u;
}

}  // namespace Engine
