#pragma once

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace Engine {

/// Shows the object's children only inside its rect, and lets touches reach them only
/// there: a scroll view's viewport. The object's own graphic is not clipped.
class RectMask2D : public Component {
  ENGINE_TYPE_NAME(RectMask2D)

 public:
  /// The clipping rect in screen pixels.
  Rect screenRect() const;

 protected:
  void Awake() override;
};

}  // namespace Engine
