#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace Engine {

/// Something drawn over the world, after its lights, in screen pixels: an interface canvas.
/// Overlays are drawn by `overlayOrder` (higher in front), then in creation order.
class ScreenOverlay : public Component {
 public:
  int overlayOrder = 0;

  virtual void DrawOverlay(DrawList& list) = 0;
};

}  // namespace Engine
