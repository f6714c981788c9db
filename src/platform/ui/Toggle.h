#pragma once

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class Graphic;

/// An on/off switch (sound, vibration): a tap flips it; its `graphic` (a tick) shows only
/// while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE_NAME(Toggle)

 public:
  /// Switched on while the toggle is on, off while it is off.
  Handle<Graphic> graphic;
  /// Raised with the new state whenever it changes, except through SetIsOnWithoutNotify.
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// The `SetIsOn` operation.
  void SetIsOn(bool on);
  /// Shows the state without raising onValueChanged (a settings screen showing what was saved).
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& data) override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace Engine
