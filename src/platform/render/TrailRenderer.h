#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace Engine {

/// Leaves a fading line behind a moving object: while emitting, the object's world position
/// is recorded whenever it has moved `minVertexDistance` from the last point, and each point
/// ages out `time` seconds (game time) after it was recorded. The colour runs from
/// startColor at the object to endColor at the oldest point. Game code reads the points (a
/// snail's slime cuts the player's line).
class TrailRenderer : public Renderer {
  ENGINE_TYPE_NAME(TrailRenderer)

 public:
  float time = 2.0f;               // seconds a point lives
  float minVertexDistance = 0.1f;  // world units between recorded points
  float width = 0.2f;              // world units
  Color startColor = Color::white();
  Color endColor = Color::clear();
  bool emitting = true;

  /// Recorded points, 0 the oldest.
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Point i (0 the oldest), 0 <= i < positionCount(); another index is a program error
  /// and gives the origin.
  Vector2 GetPosition(int i) const;
  /// Forgets every point.
  void Clear() { points_.clear(); }
  /// Records a point now, as the newest, wherever the object is.
  void AddPosition(Vector2 position);

  void Draw(DrawList& list, const WorldView& view) override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Point {
    Vector2 position;
    double born;  // game time
  };
  std::vector<Point> points_;
};

}  // namespace Engine
