#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace Engine {

class Graphic;

/// The base of the controls a finger works (buttons, toggles, sliders, drop-downs): whether
/// it answers at all, and its look. The look multiplies a colour into the target graphic:
/// `pressedColor` while a finger holds it down and is still over it, `disabledColor` while it
/// is not interactable, `normalColor` otherwise; and, while pressed, it draws itself and its
/// children `pressedScale` times their size about its pivot (the drawing only: where it
/// takes touches does not change under the finger).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  /// The graphic the look tints; the graphic on the control's own object when unset.
  Handle<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// 1 leaves the size alone; 0.95 gives a slight press. Off by default, since the game's
  /// own interface tweens often pulse buttons themselves.
  float pressedScale = 1.0f;

  /// Interactable, and live.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// Held down by a finger that is still over it.
  bool isPressed() const;
  /// The scale the canvas draws this control at this frame.
  float drawScale() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  /// Puts the look on the target graphic now (it is also refreshed every frame).
  void UpdateLook();
  void DescribeSelectable(Fields& fields);

 private:
  bool held_ = false;
  int heldBy_ = 0;  // the finger holding it down
};

}  // namespace Engine
