#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  /// The finger moved past the drag threshold; the drag events that follow go to
  /// data.pointerDrag, which this handler may point at another receiver.
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
