/*
 * Describes a disc as one circle piece in the object's own space, which Collider2D caches until a
 * setting changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

#include "platform/core/reflection/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("radius", radius_);
  if (fields.loading()) ShapeChanged();
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& out) const {
  // The negated comparison also refuses NaN; isfinite then refuses infinity.
  if (!(radius_ > 0.0f) || !std::isfinite(radius_)) {
    Log::Warning("CircleCollider2D on " + gameObject().Path() + ": radius " + std::to_string(radius_) +
                 " is not a positive number; the collider has no shape");
    return;
  }
  Piece piece;
  piece.circle = true;
  piece.center = offset();
  // Left unscaled: Collider2D::bounds multiplies it by the object's scale when it needs world
  // units.
  piece.radius = radius_;
  out.push_back(std::move(piece));
}

}  // namespace Engine
