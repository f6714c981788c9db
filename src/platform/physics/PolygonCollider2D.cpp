/*
 * Feeds an outline of local points to the physics layer as convex pieces. Each change to the
 * points ends in ShapeChanged, and BuildPieces then shifts them by the offset, has
 * PolygonDecomposition cut them and emits one piece per part. A refused outline adds nothing to
 * the output and logs why.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/reflection/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonDecomposition.h"

namespace Engine {
namespace {
constexpr int kMaxPointsPerShape = 8;  // Box2D's limit for one convex shape
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("points", points_);
  // Loading writes points_ directly, without going through SetPoints, so the change must be
  // announced here too.
  if (fields.loading()) ShapeChanged();
}

void PolygonCollider2D::BuildPieces(std::vector<Piece>& out) const {
  std::vector<Vector2> outline;
  outline.reserve(points_.size());
  for (Vector2 p : points_) outline.push_back(p + offset());
  PolygonDecomposition cut = PolygonDecomposition::Of(outline, kMaxPointsPerShape);
  const std::string who = "PolygonCollider2D on " + gameObject().Path() + ": ";
  if (!cut.problem.empty()) {
    Log::Warning(who + std::to_string(points_.size()) + " points refused, " + cut.problem +
                 "; the collider has no shape");
    return;
  }
  // Counts the points as authored, before any are merged; a hollowed outline of 8 or fewer is cut
  // without a warning.
  if (points_.size() > static_cast<std::size_t>(kMaxPointsPerShape)) {
    Log::Warning(who + std::to_string(points_.size()) + " points are more than the " +
                 std::to_string(kMaxPointsPerShape) + " one shape may have; cut into " +
                 std::to_string(cut.parts.size()) + " convex parts");
  }
  for (auto& part : cut.parts) {
    Piece piece;
    piece.points = std::move(part);
    out.push_back(std::move(piece));
  }
}

}  // namespace Engine
