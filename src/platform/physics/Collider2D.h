#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Bounds.h"

namespace Engine {

class PhysicsBackend;

/// A shape on a scene object that the physics queries (Physics2D) can find. It is present
/// while the component is live (its object on in the scene and itself enabled), follows its
/// object's world position, rotation and scale, and sits on its object's physics layer
/// (gameObject().layer(), read at query time). Colliders never move anything: they only
/// answer line casts, ray casts and point queries.
class Collider2D : public Component {
 public:
  /// One convex part of a collider's shape in its object's own space (offset included):
  /// a circle (center, radius) or a convex polygon of 3 to 8 points.
  struct Piece {
    bool circle = false;
    Vector2 center{};
    float radius = 0.0f;
    std::vector<Vector2> points;
  };

  ~Collider2D() override;

  /// Where the shape sits relative to its object's origin, in the object's own units.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  /// The world-space box around the shape at its object's current transform; an empty box
  /// at the object's position when the shape has no area.
  Bounds bounds() const;
  /// True when the world point lies inside the shape (edges included).
  bool OverlapPoint(Vector2 worldPoint) const;

  /// The shape's convex parts in the object's own space, rebuilt after a setting changes.
  const std::vector<Piece>& pieces() const;

  void Describe(Fields& fields) override;

 protected:
  /// Appends the shape's convex parts, offset applied. Called again after ShapeChanged.
  virtual void BuildPieces(std::vector<Piece>& out) const = 0;
  /// Tells the physics world to rebuild the shape before the next query.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsBackend;

  Vector2 offset_{};
  mutable std::vector<Piece> pieces_;
  mutable bool piecesBuilt_ = false;
  // Set by the collision library while the collider is in it.
  PhysicsBackend* physics_ = nullptr;
  int slot_ = -1;
};

}  // namespace Engine
