#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
// How far the content may move along one axis, starting at [lo, hi], to keep the view
// [viewLo, viewHi] covered; nothing when it is too small to cover it.
float Limit(float move, float lo, float hi, float viewLo, float viewHi) {
  if (hi - lo <= viewHi - viewLo) return 0.0f;
  return std::clamp(move, viewHi - hi, viewLo - lo);
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::Awake() {
  RectTransform::Require(gameObject());
  EnsureMask();
}

// Again at Start, for a scroll view put together in code after it woke.
void ScrollRect::Start() { EnsureMask(); }

void ScrollRect::EnsureMask() {
  GameObject& view = Viewport()->gameObject();
  if (!view.GetComponent<RectMask2D>()) view.AddComponent<RectMask2D>();
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  RectTransform* c = content.Get();
  if (!c || !isActiveAndEnabled()) return;
  dragging_ = true;
  contentStart_ = c->anchoredPosition;
  contentStartRect_ = c->canvasRect();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (dragging_) Follow(data);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (dragging_) Follow(data);
  dragging_ = false;
}

void ScrollRect::Follow(const PointerEventData& data) {
  RectTransform* c = content.Get();
  RectTransform* view = Viewport();
  if (!c || !view) return;
  // Measured from where the finger went down, so the content keeps up with the finger
  // through the drag threshold.
  const Vector2 moved = (data.position - data.pressPosition) / c->scaleFactor();
  const Rect v = view->canvasRect();
  const Rect& s = contentStartRect_;
  const Vector2 move{horizontal ? Limit(moved.x, s.x, s.x + s.width, v.x, v.x + v.width) : 0.0f,
                     vertical ? Limit(moved.y, s.y, s.y + s.height, v.y, v.y + v.height) : 0.0f};
  const Vector2 scale = c->parentSpace().scale;
  c->anchoredPosition = {contentStart_.x + (scale.x != 0.0f ? move.x / scale.x : 0.0f),
                         contentStart_.y + (scale.y != 0.0f ? move.y / scale.y : 0.0f)};
}

void ScrollRect::Describe(Fields& fields) {
  fields("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical);
}

}  // namespace Engine
