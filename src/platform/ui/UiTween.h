#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/tween/Tween.h"

namespace Engine {

class Graphic;
class RectTransform;

/// Tweens of interface elements, on the tweening library.
class UiTween {
 public:
  /// The element's anchored position (interface units from its anchors).
  static TweenHandle AnchoredPosition(RectTransform& element, Vector2 to, TweenSettings settings);
  /// The element's pivot to a point on the screen (pixels, bottom-left origin), by its
  /// anchored position: a newer tween of either replaces the older.
  static TweenHandle ScreenPosition(RectTransform& element, Vector2 toScreenPixels, TweenSettings settings);
  /// A graphic's colour (its tint).
  static TweenHandle Colour(Graphic& graphic, Color to, TweenSettings settings);
};

}  // namespace Engine
