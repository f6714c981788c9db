#pragma once

#include "platform/core/Vector2.h"

namespace Engine {

/// One change to one finger, as a touch source reports it between frames. The frame's
/// record is built from these; the game never sees them.
struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel };

  Kind kind = Kind::Down;
  /// The game's finger id (small, reused once the finger is gone), not a device's id.
  int fingerId = 0;
  /// Screen pixels, bottom-left origin. A Cancel keeps the touch where it was and ignores it.
  Vector2 position{};

  bool operator==(const TouchEvent&) const = default;
};

}  // namespace Engine
