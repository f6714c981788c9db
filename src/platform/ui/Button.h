#pragma once

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

/// A control that does something when tapped: a press and a release over it, with no drag
/// taking the press away and no release elsewhere.
class Button : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE_NAME(Button)

 public:
  UiEvent<> onClick;

  /// What a tap does: raises onClick, unless the button is not interactable. The `Click`
  /// operation, for scripts and for hooks that press a button.
  void Click();

  void OnPointerClick(PointerEventData& data) override;
  void Describe(Fields& fields) override;
};

}  // namespace Engine
