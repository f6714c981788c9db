#pragma once

#include <utility>
#include <vector>

#include "platform/input/ITouchSource.h"

namespace Engine {

/// Touches written by a script or a test: fingers go down, move and lift at screen points.
/// What is asked between two frames shows in the next frame's record. Points are screen
/// pixels with the bottom-left origin, as the game sees them; finger ids are the caller's
/// and share the id space of the mouse (finger 0) and real fingers.
class ScriptedTouchSource final : public ITouchSource {
 public:
  void Down(int fingerId, Vector2 screenPixels) { Add(TouchEvent::Kind::Down, fingerId, screenPixels); }
  void Move(int fingerId, Vector2 screenPixels) { Add(TouchEvent::Kind::Move, fingerId, screenPixels); }
  void Up(int fingerId, Vector2 screenPixels) { Add(TouchEvent::Kind::Up, fingerId, screenPixels); }
  /// Lifts the finger where it is.
  void Cancel(int fingerId) { Add(TouchEvent::Kind::Cancel, fingerId, {}); }
  /// Turns the mouse wheel by this many notches (positive away from the player).
  void Wheel(float notches) { wheel_ += notches; }
  /// The notches turned since the last call, and forgets them.
  float TakeWheel() { return std::exchange(wheel_, 0.0f); }

  void Drain(std::vector<TouchEvent>& out) override;
  void CancelAll() override;
  void Reset() override;

 private:
  void Add(TouchEvent::Kind kind, int fingerId, Vector2 p);

  std::vector<TouchEvent> pending_;
  std::vector<int> down_;  // the fingers this script has put down and not yet lifted
  float wheel_ = 0.0f;
};

}  // namespace Engine
