#include "interface/TweenToPos.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/tween/EaseCodecs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

void TweenToPos::Describe(Engine::Fields& fields) {
  fields("delay", delay)("duration", duration)("curve", curve);
  fields.State("moving", currentTween.running());
  fields.Operation("StartTween", [this](Engine::Handle<Engine::GameObject> target) {
    if (Engine::GameObject* o = target.Get()) StartTween(*o);
  });
  fields.Operation("StartTween", [this](Engine::Vector2 point) { StartTween(point); });
  fields.Operation("StartTimedTween", [this](Engine::Vector2 targetPoint, float waitTime, Engine::Vector2 targetPosition) {
    StartTimedTween(targetPoint, waitTime, targetPosition);
  });
}

void TweenToPos::StartTween(Engine::GameObject& target) {
  const auto* element = target.GetComponent<Engine::RectTransform>();
  StartTween(element ? element->screenPosition() : target.transform().position());
}

Engine::TweenHandle TweenToPos::MoveTo(Engine::Vector2 point, Engine::TweenSettings settings) {
  // An interface element is laid out by its anchors, not its transform: it moves on the
  // screen, and its points are screen pixels.
  if (auto* element = gameObject().GetComponent<Engine::RectTransform>())
    return Engine::UiTween::ScreenPosition(*element, point, std::move(settings));
  return Engine::Tween::Move(transform(), point, std::move(settings));
}

void TweenToPos::StartTween(Engine::Vector2 point) {
  // A finish completes at the library's next update, which is after this new move has
  // been added: the old one's end, then the new one taking over from there.
  if (currentTween.running()) currentTween.Finish();
  Engine::TweenSettings s;
  s.duration = duration;
  s.delay = delay;
  s.ease = Engine::EaseCurve(std::make_shared<const Engine::AnimationCurve>(curve));
  // A finished move completes after the next one has begun: it clears only its own handle.
  s.onComplete = [self = handleAs<TweenToPos>(), move = ++moves_] {
    if (TweenToPos* t = self.Get(); t && t->moves_ == move) t->currentTween = {};
  };
  currentTween = MoveTo(point, std::move(s));
}

void TweenToPos::StartTimedTween(Engine::Vector2 targetPoint, float waitTime, Engine::Vector2 targetPosition) {
  if (currentTween.running()) currentTween.Finish();
  Engine::TweenSettings s;
  s.duration = duration;
  s.delay = delay;
  s.ease = Engine::EaseCurve(std::make_shared<const Engine::AnimationCurve>(curve));
  s.onComplete = [self = handleAs<TweenToPos>(), move = ++moves_, waitTime, targetPosition] {
    TweenToPos* t = self.Get();
    if (!t) return;
    if (t->moves_ == move) t->currentTween = {};
    if (t->isActiveAndEnabled()) t->StartRoutine(t->SlideBack(waitTime, targetPosition));
  };
  currentTween = MoveTo(targetPoint, std::move(s));
}

Engine::Routine TweenToPos::SlideBack(float waitTime, Engine::Vector2 targPos) {
  auto wait = Engine::WaitSeconds(waitTime);
  co_await wait;
  StartTween(targPos);
}
