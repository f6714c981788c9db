#pragma once

#include "platform/core/Vector2.h"
#include "platform/input/TouchPhase.h"

namespace Engine {

/// One finger on the screen during one frame, as the game reads it from Input::GetTouch.
/// Positions are screen pixels with (0, 0) at the bottom-left corner, x right and y up,
/// the space Camera::ScreenToWorldPoint takes.
struct Touch {
  /// Stays the same for the whole stroke, from Began to Ended or Canceled. The mouse is
  /// finger 0; real fingers get the smallest id not in use when they go down.
  int fingerId = 0;
  /// Where the finger is this frame, in screen pixels (bottom-left origin).
  Vector2 position{};
  /// How far it moved since last frame, in screen pixels; zero in the frame it began.
  Vector2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;

  bool operator==(const Touch&) const = default;
};

}  // namespace Engine
