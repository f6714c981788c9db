#include "platform/random/Random.h"

#include <cmath>

namespace Engine {
namespace {

std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32: spreads one seed over the four words of state.
std::uint32_t SplitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  for (auto& word : state) word = SplitMix(seed);
  if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;  // the one bad state
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(state[1] * 5u, 7) * 9u;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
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

float Random::value() {
  // 24 bits over 2^24 - 1 steps, so that 0 and 1 both come up.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Not min + (max - min) * t: that rounds past max for some ranges and overflows to
  // infinity for the widest ones. std::lerp gives max exactly at t = 1 and stays between.
  return std::lerp(minInclusive, maxInclusive, value());
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace Engine
