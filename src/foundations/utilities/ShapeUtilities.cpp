/*
 * Does its polygon and segment tests by plain arithmetic, while the line casts ask the physics
 * engine. The random edge pick only draws a distance and leaves the geometry to
 * PointOnRectangleEdgeAt, which gives the same point for the same distance. The shorter line cast
 * runs the longer one and drops the record.
 */
#include "foundations/utilities/ShapeUtilities.h"

#include "platform/physics/Physics2D.h"
#include "platform/random/Random.h"

using Engine::Vector2;

bool ShapeUtilities::Poly::ContainsPoint(std::span<const Vector2> polyPoints, Vector2 p) {
  bool inside = false;
  const std::size_t n = polyPoints.size();
  // Starting j at the last point adds the closing edge. For an empty span j wraps round, but the
  // loop body never runs.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polyPoints[i];
    const Vector2 b = polyPoints[j];
    // Half-open in y: an edge counts for the rows from its lower end up to, not including,
    // its upper end, so a vertex level with p is counted once and horizontal edges never.
    const bool spansRow = (a.y <= p.y && p.y < b.y) || (p.y < a.y && b.y <= p.y);
    // Counts edges crossed to the right of p; an odd count means inside. Testing spansRow first
    // also keeps the division from being by zero, since it rules out a.y == b.y.
    if (spansRow && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

bool ShapeUtilities::Poly::LineSegmentIntersection(Vector2 line1point1, Vector2 line1point2,
                                                   Vector2 line2point1, Vector2 line2point2) {
  const Vector2 a = line1point2 - line1point1;
  const Vector2 b = line2point1 - line2point2;
  const Vector2 c = line1point1 - line2point1;
  // For (0,0)-(2,0) against (1,-1)-(1,1), d is 4 and alpha and beta are both 2, so they cross
  // halfway along each.
  const float d = a.y * b.x - a.x * b.y;
  if (d == 0.0f) return false;
  // Both segments' parameters, each times d: compared against 0 and d instead of dividing.
  const float alpha = b.y * c.x - b.x * c.y;
  const float beta = a.x * c.y - a.y * c.x;
  if (d > 0.0f) return alpha >= 0.0f && alpha <= d && beta >= 0.0f && beta <= d;
  // A negative d turns every comparison round.
  return alpha <= 0.0f && alpha >= d && beta <= 0.0f && beta >= d;
}

Vector2 ShapeUtilities::PickPointOnRectangleEdge(Vector2 rectangle, Vector2 origin) {
  const float perimeter = 2.0f * rectangle.y + 2.0f * rectangle.x;
  return PointOnRectangleEdgeAt(rectangle, origin, Engine::Random::Range(0.0f, perimeter));
}

Vector2 ShapeUtilities::PointOnRectangleEdgeAt(Vector2 rectangle, Vector2 origin, float r) {
  const float w = rectangle.x;
  const float h = rectangle.y;
  // With w = 4 and h = 3, r = 5 lands 2 along the top, r = 8 is 1 up the right side, and r = 12 is
  // 2 along the bottom.
  if (r < h) return {origin.x, origin.y + r};
  if (r < h + w) return {origin.x + r - h, origin.y + h};
  if (r < 2.0f * h + w) return {origin.x + w, origin.y + r - (h + w)};
  return {origin.x + r - (2.0f * h + w), origin.y};
}

bool ShapeUtilities::Poly::LineCast2DShape(std::span<const Engine::Vector2> linePoints, std::uint32_t targetLayer) {
  Engine::RaycastHit2D hit;
  return LineCast2DShape(linePoints, targetLayer, hit);
}

bool ShapeUtilities::Poly::LineCast2DShape(std::span<const Engine::Vector2> linePoints, std::uint32_t targetLayer,
                                           Engine::RaycastHit2D& hit) {
  hit = {};
  // Written as i + 1 because size() - 1 would wrap to a huge number on an empty span.
  for (std::size_t i = 0; i + 1 < linePoints.size(); ++i) {
    hit = Engine::Physics2D::Linecast(linePoints[i], linePoints[i + 1], targetLayer);
    if (hit) return true;
  }
  hit = {};
  return false;
}
