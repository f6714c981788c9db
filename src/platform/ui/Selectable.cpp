/*
 * Tracks which finger holds a control and turns that into a tint and a drawing scale. The down and
 * up handlers store the finger, while isPressed checks that record against the current pointer
 * each time it is asked. UpdateLook can therefore follow a finger that slides off and back,
 * because LateUpdate repeats it every frame.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

bool Selectable::isPressed() const {
  if (!held_) return false;
  const EventSystem* es = EventSystem::current();
  const PointerEventData* finger = es ? es->GetPointer(heldBy_) : nullptr;
  return finger && finger->pressed && finger->IsOver(gameObject());
}

float Selectable::drawScale() const { return IsInteractable() && isPressed() ? pressedScale : 1.0f; }

void Selectable::OnPointerDown(PointerEventData& data) {
  held_ = true;
  heldBy_ = data.pointerId;
  UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // The latest finger down owns the hold: after downs from fingers 0 and 1, lifting 0 leaves the
  // control held.
  if (data.pointerId == heldBy_) held_ = false;
  UpdateLook();
}

void Selectable::Awake() {
  RectTransform::Require(gameObject());
  if (!targetGraphic) {
    if (auto* g = gameObject().GetComponent<Graphic>()) targetGraphic = g->handleAs<Graphic>();
  }
}

void Selectable::OnEnable() { UpdateLook(); }

void Selectable::OnDisable() {
  held_ = false;
  // Sets normalColor directly, because UpdateLook would choose disabledColor for a control that is
  // not live.
  if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

void Selectable::LateUpdate() { UpdateLook(); }

void Selectable::UpdateLook() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  g->SetTint(!IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::DescribeSelectable(Fields& fields) {
  fields("interactable", interactable)("targetGraphic", targetGraphic);
  fields("normalColor", normalColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
  fields("pressedScale", pressedScale);
  fields.State("pressed", isPressed());
}

}  // namespace Engine
