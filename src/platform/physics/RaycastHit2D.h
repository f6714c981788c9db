#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

namespace Engine {

class Collider2D;

/// What a line or ray cast found: the first collider along it, or the empty record (which
/// converts to false) when nothing was hit. The handles read as none once the collider's
/// object is destroyed, so a record kept past the frame never dangles.
struct RaycastHit2D {
  Handle<Collider2D> collider;
  Handle<Transform> transform;  // the hit collider's object
  Vector2 point{};              // where the cast met the collider's edge, world units
  Vector2 normal{};             // the edge's outward unit normal there
  float fraction = 0.0f;        // along the cast: 0 at its start, 1 at its end
  float distance = 0.0f;        // from the cast's start to the point, world units

  explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace Engine
