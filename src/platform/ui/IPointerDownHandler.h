#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  /// A finger went down over this object or a child that has no handler of its own.
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

}  // namespace Engine
