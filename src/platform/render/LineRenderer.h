#pragma once

#include <vector>

#include "platform/assets/Fields.h"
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
  void SetPositionCount(int n) { positions_.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
  /// Sets point i; an index outside the line is ignored.
  void SetPosition(int i, Vector2 p) {
    if (i >= 0 && i < positionCount()) positions_[static_cast<std::size_t>(i)] = p;
  }
  Vector2 GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[static_cast<std::size_t>(i)] : Vector2{};
  }
  const std::vector<Vector2>& positions() const { return positions_; }

  void Draw(DrawList& list, const WorldView& view) override;

  void Describe(Fields& fields) override {
    fields("width", width)("startColor", startColor)("endColor", endColor)("useWorldSpace", useWorldSpace);
    DescribeSorting(fields);
    fields.State("positions", positions_);
  }

 private:
  std::vector<Vector2> positions_;
};

}  // namespace Engine
