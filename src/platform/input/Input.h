#pragma once

#include "platform/input/FingerTouchSource.h"
#include "platform/input/InputFrame.h"
#include "platform/input/Key.h"
#include "platform/input/MouseTouchSource.h"
#include "platform/input/PointerKind.h"
#include "platform/input/ScriptedTouchSource.h"
#include "platform/input/Touch.h"

namespace Engine {

/// What the game reads of the player each frame: the current world's input (see
/// InputSystem). A world builds its frame's record before any Update; without a world there
/// are no touches, and feeding input is a program error.
class Input {
 public:
  /// How many touches this frame's record has.
  static int touchCount();
  /// A touch of this frame's record, 0 <= index < touchCount() (any other index is a program
  /// error and gives an empty touch).
  static Touch GetTouch(int index);
  /// True during the one frame in which the key went down.
  static bool GetKeyDown(Key key);
  /// The mouse wheel's turn this frame, in notches (positive away from the player).
  static float mouseWheel();
  /// This frame's whole record: what a recording keeps.
  static const InputFrame& frame();

  /// Touches written by scripts and tests.
  static ScriptedTouchSource& script();
  /// The mouse translator the window backend feeds.
  static MouseTouchSource& mouse();
  /// The touch-screen translator the window backend feeds.
  static FingerTouchSource& fingers();

  /// Which window stream becomes touches; the other is dropped. Switching cancels the
  /// fingers the old stream held down.
  static PointerKind pointerKind();
  static void SetPointerKind(PointerKind kind);

  /// The key counts as pressed down in the next frame's record.
  static void PressKey(Key key);

  /// The next frame's record is this recorded one, exactly; recorded frames queue up, one a
  /// frame. While they play, live and scripted input is dropped; afterwards live input
  /// carries on from the last recorded touches.
  static void PlayFrame(InputFrame frame);
  /// Starts the current world's input clean: no touch down, nothing queued, the mouse as the
  /// pointer (a replay's fresh start).
  static void Reset();
};

}  // namespace Engine
