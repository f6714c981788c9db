/*
 * Works out an element's rect and its mapping to canvas units on every request, caching nothing,
 * by recursing up to a canvas or the screen. ComputeFrame combines the parent's frame with the
 * anchors, pivot and scale; the public getters read its result, and screen values add the root
 * canvas's scale factor. A change to an ancestor therefore shows at the next call, and each call
 * costs a walk up the parents.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

std::optional<Vector2> RectTransform::Space::FromCanvas(Vector2 canvas) const {
  // A scale this close to zero counts as flat, since dividing by it would give huge or infinite
  // coordinates.
  if (std::fabs(scale.x) < 1e-12f || std::fabs(scale.y) < 1e-12f) return std::nullopt;
  return Vector2{(canvas.x - origin.x) / scale.x, (canvas.y - origin.y) / scale.y};
}

// On one ancestor a RectTransform is preferred to a Canvas, so a nested canvas that has one is
// laid out like any other element.
RectTransform::Frame RectTransform::ParentFrame() const {
  for (Transform* p = transform().parent(); p; p = p->parent()) {
    GameObject& o = p->gameObject();
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->ComputeFrame();
    if (auto* c = o.GetComponent<Canvas>()) return {c->rect(), {}};
  }
  return {{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {}};
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  if (auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return {c->rect(), {}};
  const Frame parent = ParentFrame();
  const Rect& p = parent.rect;
  const Vector2 low = p.min() + Vector2::Scale(anchorMin, p.size());
  const Vector2 high = p.min() + Vector2::Scale(anchorMax, p.size());
  // Anchors 0 and 1 across a parent 400 wide with a sizeDelta of -20 give 380.
  const Vector2 size = high - low + sizeDelta;
  const Vector2 pivotInParent = low + Vector2::Scale(high - low, pivot) + anchoredPosition;
  Frame f;
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The parent's scale moves this pivot, but the element's own does not: that one only stretches
  // what lies around the pivot.
  f.space.origin = parent.space.ToCanvas(pivotInParent);
  f.space.scale = Vector2::Scale(parent.space.scale, transform().localScale());
  return f;
}

Rect RectTransform::rect() const { return ComputeFrame().rect; }

RectTransform::Space RectTransform::space() const { return ComputeFrame().space; }

RectTransform::Space RectTransform::parentSpace() const { return ParentFrame().space; }

Rect RectTransform::canvasRect() const {
  const Frame f = ComputeFrame();
  const Vector2 a = f.space.ToCanvas(f.rect.min()), b = f.space.ToCanvas(f.rect.max());
  // A negative scale swaps the corners, so the lower one is picked again and the size kept
  // positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect RectTransform::screenRect() const {
  const Rect r = canvasRect();
  const float s = scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::canvas() const {
  Canvas* root = nullptr;
  for (Transform* t = &transform(); t; t = t->parent()) {
    // The walk goes on after a match, so the outermost canvas wins.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

float RectTransform::scaleFactor() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPixels) const {
  return space().FromCanvas(screenPixels / scaleFactor());
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
  return space().ToCanvas(local) * scaleFactor();
}

Vector2 RectTransform::screenPosition() const { return space().origin * scaleFactor(); }

void RectTransform::SetScreenPosition(Vector2 screenPixels) {
  // anchoredPosition moves the pivot linearly in the parent's space.
  const Space parent = parentSpace();
  const std::optional<Vector2> now = parent.FromCanvas(space().origin);
  const std::optional<Vector2> wanted = parent.FromCanvas(screenPixels / scaleFactor());
  // Adding the difference leaves the anchors out of it: under a parent scale of 2, a move of 100
  // canvas units adds 50.
  if (now && wanted) anchoredPosition += *wanted - *now;
}

RectTransform& RectTransform::Require(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Describe(Fields& fields) {
  fields("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot);
  fields("anchoredPosition", anchoredPosition)("sizeDelta", sizeDelta);
  // The screen rect is derived, so it is reported in a dump only and is not among the settings.
  if (fields.mode() == Fields::Mode::Dump) {
    const Rect r = screenRect();
    fields.State("screenRect", Json::array({r.x, r.y, r.width, r.height}));
  }
}

}  // namespace Engine
