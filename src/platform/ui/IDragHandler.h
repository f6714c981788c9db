#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  /// The dragging finger moved; data.delta is the movement since the last event. Having this
  /// handler is what makes an object the drag receiver of presses on it and its children.
  virtual void OnDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
