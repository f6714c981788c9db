/*
 * Keeps a two-state flag and moves the element to the anchored position that belongs to it. Start
 * records the open position and applies the starting state without a slide. After that both Toggle
 * forms set the flag first and hand the matching position to SlideTo, which replaces the one
 * running tween.
 */
#include "interface/UITweenToggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/tween/EaseCodecs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

void UITweenToggle::Describe(Engine::Fields& fields) {
  fields("closedPosition", closedPosition)("tweenTime", tweenTime)("startClosed", startClosed)(
      "targetGraphic", targetGraphic)("openGraphic", openGraphic)("closedGraphic", closedGraphic)("tweenCurve",
                                                                                                 tweenCurve);
  fields.State("openPosition", openPosition);
  fields.State("closed", closed);
  // Lambdas pick the overload, since the plain address of an overloaded method would be ambiguous
  // here.
  fields.Operation("Toggle", [this] { Toggle(); });
  fields.Operation("Toggle", [this](bool val) { Toggle(val); });
  fields.Operation("SetSprite", &UITweenToggle::SetSprite);
  fields.Operation("SetClosedPosition", &UITweenToggle::SetClosedPosition);
}

void UITweenToggle::Awake() {
  auto* rect = gameObject().GetComponent<Engine::RectTransform>();
  elementRect = rect ? rect->handleAs<Engine::RectTransform>() : nullptr;
}

void UITweenToggle::Start() {
  Engine::RectTransform* rect = elementRect.Get();
  if (!rect) return;
  // Read before the closed position is applied below, or the open position would be lost.
  openPosition = rect->anchoredPosition;
  closed = startClosed;
  if (closed) rect->anchoredPosition = closedPosition;
  SetSprite();
}

void UITweenToggle::SlideTo(Engine::Vector2 target) {
  // Cancelled before the new slide is made, so that the old one does not go on driving the same
  // position.
  tween.Cancel();
  Engine::RectTransform* rect = elementRect.Get();
  if (!rect) return;
  Engine::TweenSettings s;
  s.duration = tweenTime;
  s.ease = tweenCurve.Curve();
  tween = Engine::UiTween::AnchoredPosition(*rect, target, s);
}

void UITweenToggle::Toggle() {
  const bool wasClosed = closed;
  closed = !closed;
  SlideTo(wasClosed ? openPosition : closedPosition);
}

void UITweenToggle::Toggle(bool val) {
  closed = val;
  SlideTo(val ? closedPosition : openPosition);
  SetSprite();
}

void UITweenToggle::SetSprite() {
  if (Engine::Image* image = targetGraphic.Get()) image->sprite = closed ? closedGraphic : openGraphic;
}

// Leaves the flag and the tween alone; called during a slide, it records the point reached so far.
void UITweenToggle::SetClosedPosition() {
  if (Engine::RectTransform* rect = elementRect.Get()) closedPosition = rect->anchoredPosition;
}
