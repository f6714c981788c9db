/*
 * Slides a panel in from beyond the screen's edge and out again by tweening its anchored position.
 * Initialise records the resting height that a plain show returns to. Shows and hides keep their
 * tweens in separate handles, so that starting one can stop the other, and a hide switches the
 * object off when its slide completes, not when it begins.
 */
#include "interface/UIPanelTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

namespace {

// Far enough that the panel's edge is off the screen whatever the screen's shape.
constexpr float kOffScreenMargin = 2.0f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kBounceSeconds = 1.4f;

Engine::TweenSettings Slide(float seconds, Engine::EaseKind ease) {
  Engine::TweenSettings s;
  s.duration = seconds;
  s.ease = ease;
  // The interface moves in real time: a paused game still slides its pause panel in.
  s.time = Engine::TweenTime::Real;
  return s;
}

}  // namespace

void UIPanelTween::Describe(Engine::Fields& fields) {
  fields("bounce", bounce);
  fields.State("yPos", yPos);
  fields.State("showing", currentTween.running());
  fields.Operation("Initialise", &UIPanelTween::Initialise);
  fields.Operation("TweenShow", &UIPanelTween::TweenShow);
  fields.Operation("TweenHide", &UIPanelTween::TweenHide);
  fields.Operation("Solo", &UIPanelTween::Solo);
  fields.Operation("OnHideEventCall", [this](Engine::Handle<UIPanelTween> source) { OnHideEventCall(source.Get()); });
  fields.Operation("DisableDisplayObject", &UIPanelTween::DisableDisplayObject);
  fields.Operation("StopTween", &UIPanelTween::StopTween);
}

void UIPanelTween::Awake() { Initialise(); }

void UIPanelTween::Initialise() {
  Engine::RectTransform* rect = gameObject().GetComponent<Engine::RectTransform>();
  panel = rect ? rect->handleAs<Engine::RectTransform>() : nullptr;
  // Taken from where the panel is right now, so a call in the middle of a bounce would record a
  // passing height as the resting one.
  if (rect) yPos = rect->anchoredPosition.y;
}

void UIPanelTween::TweenShow() {
  if (!panel) Initialise();
  Engine::RectTransform* rect = panel.Get();
  if (!rect) return;
  gameObject().SetActive(true);
  if (currentTween.running()) currentTween.Stop();
  hideTween_.Stop();  // the show wins over a hide still on its way out
  const Engine::Rect size = rect->rect();
  if (bounce) {
    // With a panel 600 high on a screen 1080 high, the drop starts at y = 600 + 1080 + 2 = 1682
    // and ends at 0, not at yPos.
    rect->anchoredPosition = {0.0f, size.height + static_cast<float>(Engine::Screen::height()) + kOffScreenMargin};
    currentTween = Engine::UiTween::AnchoredPosition(*rect, {0.0f, 0.0f}, Slide(kBounceSeconds, Engine::EaseKind::Bounce));
  } else {
    rect->anchoredPosition = {size.width + static_cast<float>(Engine::Screen::width()) + kOffScreenMargin,
                              rect->anchoredPosition.y};
    // The slide ends at x = 0 whatever x the panel was laid out with; only its height is
    // remembered.
    currentTween = Engine::UiTween::AnchoredPosition(*rect, {0.0f, yPos}, Slide(kSlideSeconds, Engine::EaseKind::InOut));
  }
}

void UIPanelTween::TweenHide() {
  if (!panel) Initialise();
  Engine::RectTransform* rect = panel.Get();
  // An inactive panel has nothing to slide out; this also lets Solo call every sibling without
  // checking which are showing.
  if (!rect || !gameObject().activeSelf()) return;
  if (currentTween.running()) currentTween.Stop();
  Engine::TweenSettings out = Slide(kSlideSeconds, Engine::EaseKind::InOut);
  // The callback holds a handle, not a bare pointer, because the panel may be gone before the
  // slide ends.
  out.onComplete = [self = handleAs<UIPanelTween>()] {
    if (UIPanelTween* p = self.Get()) p->DisableDisplayObject();
  };
  hideTween_ = Engine::UiTween::AnchoredPosition(
      *rect, {rect->rect().width + static_cast<float>(Engine::Screen::width()) + kOffScreenMargin, rect->anchoredPosition.y},
      out);
}

// Siblings are the parent's direct children that carry this component; other children are left
// alone. The show comes first, so a panel without a parent still appears.
void UIPanelTween::Solo() {
  TweenShow();
  Engine::Transform* parent = transform().parent();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    Engine::Transform* child = parent->GetChild(i);
    auto* sibling = child->gameObject().GetComponent<UIPanelTween>();
    if (sibling && sibling != this) sibling->TweenHide();
  }
}

// The panel named as the source stays; a null source matches no panel, so this one hides.
void UIPanelTween::OnHideEventCall(UIPanelTween* source) {
  if (source != this) TweenHide();
}

void UIPanelTween::DisableDisplayObject() { gameObject().SetActive(false); }

// Reaches only a show's tween: a hide under way is held in hideTween_ and carries on.
void UIPanelTween::StopTween() {
  if (currentTween.running()) currentTween.Stop();
}
