#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;

/// The game's collision queries against the live colliders of the current World, in world
/// units. A layer mask has bit N set for physics layer N; only colliders whose object is on
/// a set layer are seen. Every query sees each object where it is at the moment of the call.
/// A cast that starts inside a collider reports it, hit at its start with fraction 0 (see
/// PhysicsScene::queriesStartInColliders).
class Physics2D {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  /// Casts reach at most this far (world units), far beyond the view.
  static constexpr float MaxCastDistance = 1000.0f;

  /// The first collider the segment from start to end enters, closest to start; the empty
  /// record when none does or the segment has no length.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask = AllLayers);
  /// The first collider a ray from origin along direction (any length, not zero) enters
  /// within distance (world units, clamped to MaxCastDistance).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              std::uint32_t layerMask = AllLayers);
  /// A collider that contains the point, or nullptr; the pointer is valid until the end of
  /// the frame (keep collider->handle() for longer).
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = AllLayers);
};

}  // namespace Engine
