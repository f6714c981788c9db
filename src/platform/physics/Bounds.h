#pragma once

#include <algorithm>

#include "platform/core/Vector2.h"

namespace Engine {

/// An axis-aligned box in world units, from min (bottom left) to max (top right).
struct Bounds {
  Vector2 min{};
  Vector2 max{};

  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  /// Half the size.
  Vector2 extents() const { return size() * 0.5f; }
  /// True when the point lies inside or on the edge.
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  /// Grows the box to take in the point.
  void Encapsulate(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};

}  // namespace Engine
