#pragma once

#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace Engine {

/// Draws a polyline through its points (world units), with a width and a colour that runs
/// from the first point's colour to the last one's. It only holds the points; the window
/// backend draws them.
class LineRenderer : public Component {
  ENGINE_TYPE_NAME(LineRenderer)

 public:
  float width = 0.15f;  // world units
  Color startColor = Color::white();
  Color endColor = Color::white();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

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

  void Describe(Fields& fields) override {
    fields("width", width)("startColor", startColor)("endColor", endColor)("sortingLayer", sortingLayer)(
        "sortingOrder", sortingOrder);
    fields.State("positions", positions_);
  }

 private:
  std::vector<Vector2> positions_;
};

}  // namespace Engine
