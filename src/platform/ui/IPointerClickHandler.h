#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Implemented by interface components; the event system finds the nearest one on the object
/// under the finger or its ancestors (see ExecuteEvents).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// A press on this object lifted over it again without another receiver dragging it away.
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

}  // namespace Engine
