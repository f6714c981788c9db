/*
 * Keeps an on/off state and mirrors it in the enabled state of a graphic, with taps going through
 * the same SetIsOn that code calls.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Done before the event, so handlers already see the new state.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Matches the graphic to a state that never passed through SetIsOn.
  ShowState();
}

void Toggle::Describe(Fields& fields) {
  DescribeSelectable(fields);
  fields("isOn", isOn_)("graphic", graphic)("onValueChanged", onValueChanged);
  fields.Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace Engine
