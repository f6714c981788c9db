#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;

/// The narrow contract a collision library fulfils for one world: it keeps the live
/// colliders' shapes and answers the queries the game makes. The engine ships one
/// implementation (platform/physics/box2d); nothing else sees the library it wraps. Every
/// query sees each collider where its object is at the moment of the call.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;

  /// A collider became live: it is found by queries from now on.
  virtual void Add(Collider2D& collider) = 0;
  /// A collider stopped being live (or is being destroyed).
  virtual void Remove(Collider2D& collider) = 0;
  /// A live collider's shape settings changed; it is rebuilt before the next query.
  virtual void ShapeChanged(Collider2D& collider) = 0;

  /// The closest collider on the mask that the segment from start to end touches (world
  /// units): one it enters, or, with startInside, one that holds the start point (then hit
  /// at the start with fraction 0 and the normal against the cast). The empty record for a
  /// segment of (near) zero length or when nothing on the mask is touched.
  virtual RaycastHit2D Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask, bool startInside) = 0;
  /// A collider on the mask that contains the point, or nullptr.
  virtual Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) = 0;
  /// Whether this live collider's current shape contains the world point.
  virtual bool TestPoint(const Collider2D& collider, Vector2 point) = 0;
  virtual int colliderCount() const = 0;

 protected:
  /// A backend's own place for a collider while it is added: which backend holds it, and a
  /// slot number of the backend's choosing.
  static void SetMembership(Collider2D& collider, PhysicsBackend* backend, int slot);
  static int SlotOf(const Collider2D& collider);
  /// The backend holding the collider now, or nullptr.
  static const PhysicsBackend* BackendOf(const Collider2D& collider);
};

}  // namespace Engine
