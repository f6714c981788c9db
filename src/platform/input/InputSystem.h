#pragma once

#include <deque>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/input/FingerTouchSource.h"
#include "platform/input/InputFrame.h"
#include "platform/input/Key.h"
#include "platform/input/MouseTouchSource.h"
#include "platform/input/PointerKind.h"
#include "platform/input/ScriptedTouchSource.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchTracker.h"

namespace Engine {

class World;

/// One world's touch input: the scripted touches and the window's two pointer streams (the
/// mouse and the touch screen, one read at a time, see PointerKind), turned once a frame, in
/// the world's input phase before any Update, into that frame's record. Everything fed in
/// between two frames shows in the next frame's record. Game code reads it through Input.
class InputSystem final : public WorldService {
 public:
  explicit InputSystem(World& world);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  const InputFrame& frame() const { return frame_; }
  ScriptedTouchSource& script() { return script_; }
  MouseTouchSource& mouse() { return mouse_; }
  FingerTouchSource& fingers() { return fingers_; }
  PointerKind pointerKind() const { return pointer_; }
  void SetPointerKind(PointerKind kind);
  void PressKey(Key key);
  void PlayFrame(InputFrame frame);
  /// Starts clean: no touch down, nothing queued, the mouse as the pointer.
  void Reset();

 private:
  void BuildFrame();
  ITouchSource& PointerSource(PointerKind kind);

  World& world_;
  int system_ = 0;  // the world's input-phase system that builds the frame
  InputFrame frame_;
  TouchTracker tracker_;
  ScriptedTouchSource script_;
  MouseTouchSource mouse_;
  FingerTouchSource fingers_;
  PointerKind pointer_ = PointerKind::Mouse;
  std::vector<TouchEvent> handover_;  // cancels from a pointer stream just switched off
  std::vector<Key> keys_;
  std::deque<InputFrame> replay_;
  std::vector<TouchEvent> scratch_;
};

}  // namespace Engine
