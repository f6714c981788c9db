/*
 * Slides a level screen in from its waiting place and out past the opposite edge. Enabling the
 * object finds its RectTransform and starts the entry; ResetPosition starts the exit, whose
 * completion puts the panel back at the waiting place. The entry starts from wherever the panel
 * then stands, so that last jump is what makes the next one come from the right side.
 */
#include "interface/LevelScreenTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

void LevelScreenTween::Describe(Engine::Fields& fields) {
  fields("offscreenX", offscreenX)("offscreenY", offscreenY)("bounce", bounce);
  fields.Operation("TweenTime", &LevelScreenTween::TweenTime);
  fields.Operation("ResetPosition", &LevelScreenTween::ResetPosition);
  fields.Operation("ActualResetPosition", &LevelScreenTween::ActualResetPosition);
}

void LevelScreenTween::OnEnable() {
  auto* rect = gameObject().GetComponent<Engine::RectTransform>();
  // Without a RectTransform the handle is empty, and the three moves below do nothing.
  panel = rect ? rect->handleAs<Engine::RectTransform>() : nullptr;
  TweenTime();
}

void LevelScreenTween::TweenTime() {
  Engine::RectTransform* rect = panel.Get();
  if (!rect) return;
  Engine::TweenSettings s;
  s.duration = bounce ? 1.4f : 0.5f;
  s.ease = bounce ? Engine::EaseKind::Bounce : Engine::EaseKind::InOut;
  Engine::UiTween::AnchoredPosition(*rect, {0.0f, 0.0f}, s);
}

void LevelScreenTween::ResetPosition() {
  Engine::RectTransform* rect = panel.Get();
  if (!rect) return;
  Engine::TweenSettings s;
  s.duration = 0.5f;
  s.ease = Engine::EaseKind::InOut;
  // The tween can outlast this component, so its end goes through a handle rather than a raw
  // pointer.
  s.onComplete = [self = handleAs<LevelScreenTween>()] {
    if (LevelScreenTween* t = self.Get()) t->ActualResetPosition();
  };
  // With offscreenX at 800 the panel waits at 800, enters to 0, leaves to -800 and is then set
  // back to 800 without a slide.
  Engine::UiTween::AnchoredPosition(*rect, {-offscreenX, -offscreenY}, s);
}

void LevelScreenTween::ActualResetPosition() {
  if (Engine::RectTransform* rect = panel.Get()) rect->anchoredPosition = {offscreenX, offscreenY};
}
