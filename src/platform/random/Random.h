#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// A seedable random generator (xoshiro128**, the same sequence on every machine for the
/// same seed).
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

  void InitState(std::uint32_t seed);
  /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A number in [minInclusive, maxInclusive]: both ends can come up.
  float Range(float minInclusive, float maxInclusive);
  /// A number in [0, 1], both ends included.
  float value();
  /// A point inside (or on) the circle of radius 1 around the origin, uniform by area.
  Vector2 insideUnitCircle();
  /// The next raw 32 bits.
  std::uint32_t NextUInt();

 private:
  std::uint32_t state_[4];
};

/// The world's one generator, seeded from WorldDef::seed (the runner's --seed).
class WorldRandom final : public WorldService, public RandomGenerator {
 public:
  explicit WorldRandom(World& world);
};

/// The game's one generator: the current world's. The game seeds it once at start; headless
/// runs seed it from --seed so that a run can be replayed. Without a world every draw gives
/// its range's lowest value (logged as a program error).
class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// True when the world's seed must hold for the whole run (WorldDef::seedFromGame off, or
  /// no world): the game then leaves the generator as it is.
  static bool seedFixed();
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static Vector2 insideUnitCircle();
  static std::uint32_t NextUInt();
};

}  // namespace Engine
