/*
 * Builds each tween from a getter and a setter over one property of an element. The lambdas hold a
 * raw pointer, so they must not run after the element is gone.
 */
#include "platform/ui/UiTween.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

TweenHandle UiTween::AnchoredPosition(RectTransform& element, Vector2 to, TweenSettings settings) {
  RectTransform* e = &element;
  return Tween::Vector(
      element, "anchoredPosition", [e] { return e->anchoredPosition; }, [e](Vector2 p) { e->anchoredPosition = p; },
      to, std::move(settings));
}

TweenHandle UiTween::ScreenPosition(RectTransform& element, Vector2 toScreenPixels, TweenSettings settings) {
  RectTransform* e = &element;
  return Tween::Vector(
      element, "anchoredPosition", [e] { return e->screenPosition(); }, [e](Vector2 p) { e->SetScreenPosition(p); },
      toScreenPixels, std::move(settings));
}

TweenHandle UiTween::Colour(Graphic& graphic, Color to, TweenSettings settings) {
  Graphic* g = &graphic;
  return Tween::Colour(
      graphic, "color", [g] { return g->color; }, [g](Color c) { g->color = c; }, to, std::move(settings));
}

}  // namespace Engine
