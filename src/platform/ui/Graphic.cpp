/*
 * Gives drawn elements their shared colour, hit test and settings; waking makes sure of the
 * RectTransform their rects come from.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

// The whole rect catches touches, whatever the colour's alpha; with no RectTransform nothing is
// hit.
bool Graphic::Raycast(Vector2 screenPixels) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->screenRect().Contains(screenPixels);
}

void Graphic::Awake() { RectTransform::Require(gameObject()); }

void Graphic::DescribeGraphic(Fields& fields) { fields("color", color)("raycastTarget", raycastTarget); }

}  // namespace Engine
