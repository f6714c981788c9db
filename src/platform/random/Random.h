#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"

namespace Engine {

/// The game's one seedable random generator (xoshiro128**, the same sequence on every
/// machine for the same seed). The game seeds it once at start; headless runs seed it from
/// --seed so that a run can be replayed.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A number in [minInclusive, maxInclusive]: both ends can come up.
  static float Range(float minInclusive, float maxInclusive);
  /// A number in [0, 1], both ends included.
  static float value();
  /// A point inside (or on) the circle of radius 1 around the origin, uniform by area.
  static Vector2 insideUnitCircle();
  /// The next raw 32 bits.
  static std::uint32_t NextUInt();
};

}  // namespace Engine
