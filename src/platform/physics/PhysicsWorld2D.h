#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;
class World;

/// The collision world of one scene World: the live colliders' shapes in a Box2D dynamic
/// tree. It exists while at least one collider of that World is live and goes with the last
/// one, so it never outlives its World. Shapes are brought up to date with their objects'
/// transforms at the start of every query, so a query sees an object where it is right now.
/// Engine-internal: game code calls Physics2D.
class PhysicsWorld2D {
 public:
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// The collision world of that World, or nullptr while it has no live collider.
  static PhysicsWorld2D* For(const World& world);
  /// Puts a live collider into its object's World's collision world (creating it).
  static void Add(Collider2D& collider);
  /// Takes a collider out; the collision world goes when it was the last.
  static void Remove(Collider2D& collider);

  /// The collider's settings changed: its shape is rebuilt before the next query.
  void ShapeChanged(Collider2D& collider);

  /// The closest collider the segment enters, from start towards end (world units); the
  /// empty record for a segment of (near) zero length or when nothing on the mask is hit.
  RaycastHit2D Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask);
  /// A collider on the mask that contains the point, or nullptr.
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask);
  /// Whether this collider's current shape contains the world point.
  bool TestPoint(const Collider2D& collider, Vector2 point);

  int colliderCount() const;

 private:
  struct Impl;
  explicit PhysicsWorld2D(const World& world);
  void Sync();
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
