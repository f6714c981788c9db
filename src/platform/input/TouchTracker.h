#pragma once

#include <vector>

#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"

namespace Engine {

/// Turns the finger events that arrived between frames into each frame's touches and phases:
///   - a finger that went down is Began, at the point where it went down, with no delta;
///   - in later frames it is Moved when its position differs from last frame's, else
///     Stationary, with the difference as its delta;
///   - the frame it lifts it is Ended (Canceled when taken away) at its last position, and
///     the frame after it is gone.
/// A touch changes phase at most once a frame, so the game sees every stroke begin and end:
/// events for a finger after its Began, Ended or Canceled in the same frame wait for the next
/// frame. A lift never carries movement: a finger that moved in the frame it lifts (a brisk
/// stroke released at once, or lifted somewhere else than it last was) is Moved there in that
/// frame and Ended, without a delta, in the next, so whoever follows the finger sees every
/// point it passed before the stroke ends. A finger that goes down, drags and lifts between
/// two frames is therefore Began, Moved and Ended in three frames; a finger lifted where it
/// was and put down again is Ended in one frame and Began in the next.
/// Events for fingers that are not down are dropped; a down for a finger already down counts
/// as a move. Touches keep the order in which their fingers went down.
class TouchTracker {
 public:
  /// Moves to the next frame with the events collected since the last one, oldest first.
  void Advance(const std::vector<TouchEvent>& events);
  /// This frame's touches.
  const std::vector<Touch>& touches() const { return touches_; }
  /// Takes a recorded frame's touches as this frame's, so live input carries on from them.
  void Adopt(const std::vector<Touch>& touches);
  void Reset();

 private:
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;
  std::vector<TouchEvent> waiting_;  // events held over to the next frame
};

}  // namespace Engine
