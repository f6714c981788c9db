#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/WorldService.h"
#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;
class PhysicsBackend;
class World;

/// One world's collision queries: its live colliders and the settings the queries follow.
/// The collision library is given to it once, before the first collider goes live (the
/// program and the tests install Box2D, see box2d/Box2DPhysics.h); a world without one has
/// no physics, and its queries find nothing (said once).
class PhysicsScene final : public WorldService {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene() override;

  /// Installs the collision library. A program error once a collider is live in it.
  void SetBackend(std::unique_ptr<PhysicsBackend> backend);
  bool hasBackend() const { return backend_ != nullptr; }

  /// Whether a line or ray cast that starts inside a collider reports that collider (hit at
  /// the start, fraction 0), as a finger-drawn line lying over a critter must. On by
  /// default; a workload defined the other way round turns it off.
  bool queriesStartInColliders = true;

  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void ShapeChanged(Collider2D& collider);
  RaycastHit2D Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask);
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask);
  bool TestPoint(const Collider2D& collider, Vector2 point);
  int colliderCount() const;

 private:
  PhysicsBackend* Backend();

  std::unique_ptr<PhysicsBackend> backend_;
};

}  // namespace Engine
