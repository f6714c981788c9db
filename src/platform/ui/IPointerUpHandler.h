#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// The finger that went down on this object lifted (wherever it is now), or a drag by another
  /// receiver took the press over.
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

}  // namespace Engine
