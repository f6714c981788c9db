#pragma once

#include <utility>
#include <vector>

#include "platform/input/ITouchSource.h"

namespace Engine {

/// The mouse as one finger, for desktop players: the left button down is finger 0 going
/// down, moving with it held drags finger 0, releasing lifts it. Movement with the button up
/// is no touch. The window backend feeds it already-decoded left-button events; other
/// buttons are its to drop.
///
/// Points are window pixels as the window reports them, (0, 0) at the TOP-left with y down;
/// they are turned into the game's bottom-left screen pixels (y' = Screen::height() - y).
class MouseTouchSource final : public ITouchSource {
 public:
  /// The finger the mouse plays.
  static constexpr int kFingerId = 0;

  void OnMouseButton(bool down, float x, float y);
  void OnMouseMove(float x, float y);
  /// The press is lost without a release (the window lost the mouse): finger 0 is cancelled.
  void OnMouseCancel();
  /// The wheel turned by this many notches (positive away from the player), pressed or not.
  void OnMouseWheel(float notches) { wheel_ += notches; }
  /// The notches turned since the last call, and forgets them.
  float TakeWheel() { return std::exchange(wheel_, 0.0f); }

  bool pressed() const { return pressed_; }

  void Drain(std::vector<TouchEvent>& out) override;
  void CancelAll() override { OnMouseCancel(); }
  void Reset() override;

 private:
  std::vector<TouchEvent> pending_;
  bool pressed_ = false;
  float wheel_ = 0.0f;
};

}  // namespace Engine
