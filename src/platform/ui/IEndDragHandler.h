#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  /// The dragging finger lifted or was taken away.
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
