#pragma once

#include "platform/physics/Collider2D.h"

namespace Engine {

/// An outline of points in the object's own space (plus offset), in either winding. Box2D
/// takes convex shapes of at most 8 points, so a longer or hollowed outline is cut into
/// convex parts (with a warning when it has more than 8 points); an outline with no area or
/// with crossing edges is refused with a warning and the collider has no shape.
class PolygonCollider2D : public Collider2D {
  ENGINE_TYPE_NAME(PolygonCollider2D)

 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void Describe(Fields& fields) override;

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;

 private:
  // A unit square until content says otherwise.
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace Engine
