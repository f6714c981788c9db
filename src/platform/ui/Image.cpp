/*
 * Draw adds at most one shape to the list: a radial fill, a plain rect or a sprite. DrawnRect
 * first fits the element's rect to the picture's proportions where asked, and the result bounds
 * whichever shape is chosen. Nothing is added for a fully transparent colour, a rect without area
 * or a Filled image at zero.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Art.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

Rect Image::DrawnRect(Rect rect) const {
  if (!preserveAspect || sprite.empty()) return rect;
  const auto natural = Art::NaturalSize(sprite);
  if (!natural || natural->x <= 0.0f || natural->y <= 0.0f) return rect;
  // The smaller ratio keeps both sides inside: a 200 by 100 picture in a 100 by 100 rect scales by
  // 0.5.
  const float fit = std::min(rect.width / natural->x, rect.height / natural->y);
  const Vector2 size = *natural * fit;
  const Vector2 pivot = rectTransform()->pivot;
  return {rect.x + (rect.width - size.x) * pivot.x, rect.y + (rect.height - size.y) * pivot.y, size.x, size.y};
}

void Image::Draw(DrawList& list, float) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = DrawnRect(rt->screenRect());
  const Color c = drawColor();
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  Rect source{0.0f, 0.0f, 1.0f, 1.0f};
  if (type == Type::Filled) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
      // The origin as an angle clockwise from the top, then measured the way the fill turns.
      static constexpr float kClockwiseFromTop[] = {180.0f, 90.0f, 0.0f, 270.0f};
      const float origin = kClockwiseFromTop[std::clamp(fillOrigin, 0, 3)];
      // Counter-clockwise angles run the other way, so right goes from 90 to 270; fmod brings the
      // top's 360 back to 0.
      const float start = fillClockwise ? origin : std::fmod(360.0f - origin, 360.0f);
      list.AddRadialFill(sprite, r, fill, c, fillClockwise, start);
      return;
    }
    source = {fillOrigin == 1 ? 1.0f - fill : 0.0f, 0.0f, fill, 1.0f};
  }
  if (sprite.empty()) {
    // With no picture the source fraction cuts the rect itself: 0.25 from the right on a width of
    // 200 draws the last 50.
    list.AddRect({r.x + source.x * r.width, r.y, source.width * r.width, r.height}, c);
    return;
  }
  DrawList::Sprite s;
  s.art = sprite;
  s.center = r.center();
  s.size = r.size();
  s.tint = c;
  s.source = source;
  list.Add(std::move(s));
}

void Image::Describe(Fields& fields) {
  fields("sprite", sprite);
  DescribeGraphic(fields);
  fields("imageType", type)("fillMethod", fillMethod)("fillAmount", fillAmount)("fillOrigin", fillOrigin);
  fields("fillClockwise", fillClockwise)("preserveAspect", preserveAspect);
}

}  // namespace Engine
