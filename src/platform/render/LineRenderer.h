#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Renderer.h"
#include "platform/core/Vector2.h"

namespace Engine {

/// Draws a polyline through its points, with a width and a colour that runs from the first
/// point's colour to the last one's along the line. Points are world points, or points in the
/// object's own space when useWorldSpace is off.
class LineRenderer : public Renderer {
  ENGINE_TYPE_NAME(LineRenderer)

 public:
  float width = 0.15f;  // world units
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (with points at the origin) or shrinks the line to n points.
  /// How many points the line has; a negative count is a program error and clears it.
  void SetPositionCount(int n);
  /// Sets point i, 0 <= i < positionCount() (another index is a program error, ignored).
  void SetPosition(int i, Vector2 p);
  /// Point i, 0 <= i < positionCount() (another index is a program error: the origin).
  Vector2 GetPosition(int i) const;
  const std::vector<Vector2>& positions() const { return positions_; }

  void Draw(DrawList& list, const WorldView& view) override;

  void Describe(Fields& fields) override;

 private:
  std::vector<Vector2> positions_;
};

}  // namespace Engine
