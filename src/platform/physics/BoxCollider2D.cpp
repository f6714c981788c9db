/*
 * Turns a width, a height and the inherited offset into one four-point polygon, which Collider2D
 * caches until a setting changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/reflection/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("size", size_);
  if (fields.loading()) ShapeChanged();
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& out) const {
  const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  // A box thinner than this is a line that casts would slip through unpredictably.
  constexpr float kMinHalf = 1e-4f;
  // Written as a negated comparison so that NaN fails it too. A negative size has already become
  // positive and gives the same box.
  if (!(hx >= kMinHalf && hy >= kMinHalf) || !std::isfinite(hx) || !std::isfinite(hy)) {
    Log::Warning("BoxCollider2D on " + gameObject().Path() + ": size " + std::to_string(size_.x) + " x " +
                 std::to_string(size_.y) + " has no area; the collider has no shape");
    return;
  }
  const Vector2 c = offset();
  Piece piece;
  // Counterclockwise from the bottom left: size 2 x 1 without offset gives (-1, -0.5), (1, -0.5),
  // (1, 0.5), (-1, 0.5).
  piece.points = {c + Vector2{-hx, -hy}, c + Vector2{hx, -hy}, c + Vector2{hx, hy}, c + Vector2{-hx, hy}};
  out.push_back(std::move(piece));
}

}  // namespace Engine
