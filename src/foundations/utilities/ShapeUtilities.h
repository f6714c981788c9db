#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

/// The 2D geometry of catching: is a critter inside the drawn loop, does the newest stroke
/// segment cross an older one, and where just off screen a critter walks in from. Points are
/// world units (x right, y up). No state of its own.
class ShapeUtilities {
 public:
  class Poly {
   public:
    /// True when p lies inside the closed polygon (even-odd rule; the last point joins the
    /// first, so a loop cut out of a stroke needs no closing point). Points on the outline
    /// follow a half-open rule (on a square, the left and bottom edges are in, the right and
    /// top ones out), so a point on an edge two loops share is in only one. Empty: false.
    static bool ContainsPoint(std::span<const Engine::Vector2> polyPoints, Engine::Vector2 p);

    /// True when the closed segments line1point1-line1point2 and line2point1-line2point2
    /// share a point; touching ends count. Parallel segments never intersect, collinear
    /// overlapping ones included: a stroke doubling back on itself encloses nothing. No
    /// division, so nearly parallel segments never blow up.
    static bool LineSegmentIntersection(Engine::Vector2 line1point1, Engine::Vector2 line1point2,
                                        Engine::Vector2 line2point1, Engine::Vector2 line2point2);

    /// Casts each segment of the open polyline, oldest first, against the colliders on the
    /// layers of the mask; true at the first segment that hits one. Fewer than two points
    /// cast nothing. This is how a drawn line finds the hazard that cuts it.
    static bool LineCast2DShape(std::span<const Engine::Vector2> linePoints, std::uint32_t targetLayer);
    /// The same, with the first hitting segment's record in hit (the empty record when
    /// nothing is hit).
    static bool LineCast2DShape(std::span<const Engine::Vector2> linePoints, std::uint32_t targetLayer,
                                Engine::RaycastHit2D& hit);
  };

  /// A point on the outline of the rectangle of size `rectangle` (w, h) whose lower-left
  /// corner is `origin`, uniform by length: where a critter is put just outside the screen.
  /// Draws once from Engine::Random.
  static Engine::Vector2 PickPointOnRectangleEdge(Engine::Vector2 rectangle, Engine::Vector2 origin);

  /// The point at distance r along the outline, r from 0 to 2h + 2w: up the left side, right
  /// along the top, up the right side from the bottom, then right along the bottom.
  static Engine::Vector2 PointOnRectangleEdgeAt(Engine::Vector2 rectangle, Engine::Vector2 origin, float r);

  /// Destroys (at the end of the frame) the scene object of every component still alive;
  /// entries that were never set or whose object is already gone are skipped.
  template <class T>
  static void DestroyGameObjects(const std::vector<Engine::Handle<T>>& components) {
    for (const auto& component : components) {
      if (T* c = component.Get()) Engine::Destroy(&c->gameObject());
    }
  }
};
