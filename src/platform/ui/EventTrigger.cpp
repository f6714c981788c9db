/*
 * Passes a press and its release on to two designer-wired events, dropping the pointer data, and
 * offers both as operations that need no finger.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/reflection/Fields.h"

namespace Engine {

void EventTrigger::OnPointerDown(PointerEventData&) { onPointerDown.Invoke(); }

void EventTrigger::OnPointerUp(PointerEventData&) { onPointerUp.Invoke(); }

void EventTrigger::Describe(Fields& fields) {
  fields("onPointerDown", onPointerDown)("onPointerUp", onPointerUp);
  fields.Operation("PointerDown", [this] { onPointerDown.Invoke(); });
  fields.Operation("PointerUp", [this] { onPointerUp.Invoke(); });
}

}  // namespace Engine
