/*
 * Maps a finger's position along a bar to a value, and the value back to the anchors of the fill
 * and handle. Fingers and callers both go through SetValue, which cleans the number, places the
 * parts and raises the event if the result differs. Place runs again every frame, so the parts
 * also follow changes made directly to the public fields.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
float& Along(Vector2& v, bool vertical) { return vertical ? v.y : v.x; }
}  // namespace

float Slider::Clean(float v) const {
  // The bounds may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN has to be replaced before the clamp, which would pass it through.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clean(value_); }

float Slider::normalizedValue() const {
  // Equal bounds would divide zero by zero below. Swapped bounds work: from 10 to 0, a value of
  // 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  const float before = value();
  SetValueWithoutNotify(v);
  // Compares cleaned values, so with whole numbers a move from 2 to 2.2 raises nothing.
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  Place();
}

void Slider::Place() {
  const bool vertical = Vertical(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // A reversed fill grows from the far end: at n = 0.25 it spans anchors 0.75 to 1.
    Along(fill->anchorMin, vertical) = Reversed(direction) ? 1.0f - n : 0.0f;
    Along(fill->anchorMax, vertical) = Reversed(direction) ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = Reversed(direction) ? 1.0f - n : n;
    Along(handle->anchorMin, vertical) = at;
    Along(handle->anchorMax, vertical) = at;
  }
}

void Slider::SetFromFinger(const PointerEventData& data) {
  const RectTransform* area = nullptr;
  for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
    if (area || !part) continue;
    // The handle's parent is tried first; the fill's is used only if that gives no rect.
    if (Transform* parent = part->transform().parent()) area = parent->gameObject().GetComponent<RectTransform>();
  }
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  const auto local = area->ScreenToLocalPoint(data.position);
  if (!local) return;
  const bool vertical = Vertical(direction);
  const Rect r = area->rect();
  const float length = vertical ? r.height : r.width;
  if (length == 0.0f) return;
  Vector2 p = *local;
  // With r.x = -100 and a width of 200, a local x of -50 gives 50 / 200 = 0.25, or 0.75 once
  // reversed. Past either end the clamp holds the value at its limit.
  float n = std::clamp((Along(p, vertical) - (vertical ? r.y : r.x)) / length, 0.0f, 1.0f);
  if (Reversed(direction)) n = 1.0f - n;
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  data.useDragThreshold = false;
  SetFromFinger(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromFinger(data);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Describe exposes value_ itself, so a loaded number may not have been through Clean; no event
  // is raised here.
  value_ = Clean(value_);
  Place();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  Place();  // minValue and maxValue may have been changed by code
}

void Slider::Describe(Fields& fields) {
  DescribeSelectable(fields);
  fields("fillRect", fillRect)("handleRect", handleRect)("direction", direction);
  fields("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value_);
  fields("onValueChanged", onValueChanged);
  fields.Operation("SetValue", &Slider::SetValue);
}

}  // namespace Engine
