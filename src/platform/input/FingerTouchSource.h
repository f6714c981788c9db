#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/ITouchSource.h"

namespace Engine {

/// Real touch-screen fingers. The window backend feeds it already-decoded finger events with
/// the device's own finger ids (large, arbitrary numbers); each finger gets the smallest game
/// finger id not held by another finger still down, kept until it lifts.
///
/// Points are window pixels, (0, 0) at the TOP-left with y down (the backend scales the
/// device's 0..1 coordinates by the window size); they are turned into the game's
/// bottom-left screen pixels (y' = Screen::height() - y).
class FingerTouchSource final : public ITouchSource {
 public:
  void OnFingerDown(std::int64_t deviceFinger, float x, float y);
  void OnFingerMove(std::int64_t deviceFinger, float x, float y);
  void OnFingerUp(std::int64_t deviceFinger, float x, float y);
  /// The platform took the finger away without a lift.
  void OnFingerCancel(std::int64_t deviceFinger);

  void Drain(std::vector<TouchEvent>& out) override;
  void CancelAll() override;
  void Reset() override;

 private:
  struct Held {
    std::int64_t device;
    int fingerId;
  };
  /// The game id of a finger that is down, or -1.
  int Find(std::int64_t deviceFinger) const;
  void Release(std::int64_t deviceFinger);

  std::vector<TouchEvent> pending_;
  std::vector<Held> held_;
};

}  // namespace Engine
