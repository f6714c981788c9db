/*
 * Raises onClick for a tap or for the Click operation, in both cases while the control is
 * interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void Button::Click() {
  if (!IsInteractable()) {
    Log::Info("Button \"" + gameObject().Path() + "\" is not interactable: the click does nothing");
    return;
  }
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  // A tap on a non-interactable button is dropped silently; Click logs a message instead.
  if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(Fields& fields) {
  DescribeSelectable(fields);
  fields("onClick", onClick);
  fields.Operation("Click", &Button::Click);
}

}  // namespace Engine
