#pragma once

#include "platform/core/Component.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

/// Designer-wired calls for a finger going down on an element and coming up again, wherever
/// it comes up: what a button that acts while it is held needs (turn while held). It sits
/// beside a Button (which keeps the pressed look and the click) or alone on a graphic.
class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
  ENGINE_TYPE_NAME(EventTrigger)

 public:
  UiEvent<> onPointerDown;
  /// Raised when the finger that went down lifts, also off the element, and when the press
  /// is lost (the finger cancelled): a hold always ends.
  UiEvent<> onPointerUp;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void Describe(Fields& fields) override;
};

}  // namespace Engine
