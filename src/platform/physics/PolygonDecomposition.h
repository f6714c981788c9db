#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector2.h"

namespace Engine {

/// A designer's polygon cut into convex parts of at most `maxPoints` points each, as Box2D
/// takes them. `problem` says why nothing came out (no area, crossing edges); `split` is
/// true when the outline had to be cut into more than one part.
struct PolygonDecomposition {
  std::vector<std::vector<Vector2>> parts;  // each convex and counter-clockwise
  std::string problem;
  bool split = false;

  /// Cuts the outline (either winding, first point not repeated at the end). Points closer
  /// than `weld` to their neighbour are merged, straight-through points dropped.
  static PolygonDecomposition Of(const std::vector<Vector2>& outline, int maxPoints = 8,
                                 float weld = 1e-4f);

  /// The counter-clockwise convex hull with points closer than `weld` merged and straight
  /// runs reduced to their ends; fewer than 3 points when the input spans no area.
  static std::vector<Vector2> ConvexHull(const std::vector<Vector2>& points, float weld);
  /// Positive for counter-clockwise outlines, in square units.
  static float SignedArea(const std::vector<Vector2>& outline);
};

}  // namespace Engine
