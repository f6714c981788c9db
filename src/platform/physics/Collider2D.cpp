/*
 * Keeps a collider's settings, its cached pieces and its link to the physics backend in step.
 * Enabling registers it through the world's PhysicsScene, while later changes and removal go
 * straight to the backend in physics_. A changed setting only empties the cache, and the next call
 * of pieces() fills it.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsScene.h"

namespace Engine {

Collider2D::~Collider2D() {
  // A collider freed without its OnDisable (a world torn down in an unusual order) must
  // still leave no fixture pointing at it.
  if (physics_) physics_->Remove(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::Describe(Fields& fields) {
  fields("offset", offset_);
  if (fields.loading()) ShapeChanged();
}

void Collider2D::ShapeChanged() {
  piecesBuilt_ = false;
  pieces_.clear();
  if (physics_) physics_->ShapeChanged(*this);
}

const std::vector<Collider2D::Piece>& Collider2D::pieces() const {
  if (!piecesBuilt_) {
    pieces_.clear();
    BuildPieces(pieces_);
    // Set even when BuildPieces added nothing, so a shape without area is not rebuilt, nor its
    // warning repeated, on each call.
    piecesBuilt_ = true;
  }
  return pieces_;
}

void Collider2D::OnEnable() { gameObject().world().Service<PhysicsScene>().Add(*this); }

void Collider2D::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

Bounds Collider2D::bounds() const {
  const Affine2D m = transform().LocalToWorld();
  // The longer of the two mapped axes, so a circle of radius 1 under scale 2 x 3 gets a radius of
  // 3.
  const float scale = std::max(m.a.Magnitude(), m.b.Magnitude());
  bool any = false;
  Bounds box{m.t, m.t};
  auto take = [&](Vector2 p) {
    // The first point replaces the starting box, which would otherwise stretch the result to the
    // object's origin.
    if (!any) box = {p, p};
    box.Encapsulate(p);
    any = true;
  };
  for (const Piece& piece : pieces()) {
    if (piece.circle) {
      const Vector2 c = m.Point(piece.center);
      const Vector2 r{piece.radius * scale, piece.radius * scale};
      take(c - r);
      take(c + r);
    } else {
      for (Vector2 p : piece.points) take(m.Point(p));
    }
  }
  return box;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  return physics_ && physics_->TestPoint(*this, worldPoint);
}

}  // namespace Engine
