#pragma once

#include <vector>

#include "platform/input/TouchEvent.h"

namespace Engine {

/// Something that produces finger changes between frames: a script, the mouse, a touch
/// screen. Once a frame, in the input phase, Input takes what each source has collected
/// and turns it into that frame's record.
class ITouchSource {
 public:
  virtual ~ITouchSource() = default;
  /// Appends the events collected since the last call to `out`, oldest first, and forgets them.
  virtual void Drain(std::vector<TouchEvent>& out) = 0;
  /// Lifts every finger this source holds down as cancelled (events collected for the next
  /// Drain), so a source switched off mid-stroke leaves no finger down forever.
  virtual void CancelAll() = 0;
  /// Forgets every collected event and any finger it thinks is down (a new world starts clean).
  virtual void Reset() = 0;
};

}  // namespace Engine
