/*
 * Forwards static queries to the PhysicsScene of the current World, and answers with an empty hit
 * or nullptr when there is no World. Raycast is reduced to a Linecast.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"

namespace Engine {
namespace {
PhysicsScene* Current() {
  World* world = World::TryCurrent();
  return world ? &world->Service<PhysicsScene>() : nullptr;
}
}  // namespace

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask) {
  PhysicsScene* physics = Current();
  return physics ? physics->Linecast(start, end, layerMask) : RaycastHit2D{};
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
  const Vector2 dir = direction.Normalized();
  // The negated comparison refuses a NaN distance as well as zero and negative ones.
  if (dir == Vector2::zero() || !(distance > 0.0f)) return {};
  // The default distance is infinite; without the clamp the end point would not be finite.
  const float reach = std::min(distance, MaxCastDistance);
  return Linecast(origin, origin + dir * reach, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  PhysicsScene* physics = Current();
  return physics ? physics->OverlapPoint(point, layerMask) : nullptr;
}

}  // namespace Engine
