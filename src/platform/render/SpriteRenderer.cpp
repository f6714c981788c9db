/*
 * Turns a sprite and its object's transform into one draw list entry, either a radial fill or a
 * turned, tinted sprite, both sized through worldSize.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Art.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

// The absolute scale keeps the size positive; Draw carries the sign as a flip instead. A 1 x 1
// picture at scale (-2, 1) is 2 x 1.
Vector2 SpriteRenderer::worldSize() const {
  const Vector2 scale = transform().lossyScale();
  return Vector2::Scale(Art::WorldSize(sprite), {std::fabs(scale.x), std::fabs(scale.y)});
}

void SpriteRenderer::Draw(DrawList& list, const WorldView& view) {
  if (sprite.empty() || color.a <= 0.0f) return;
  const Transform& t = transform();
  if (radialFill) {
    const Vector2 size = worldSize() * view.pixelsPerUnit;
    const Vector2 c = view.ToScreen(t.position());
    // The rectangle starts at its lower-left corner, hence half the size off the centre.
    list.AddRadialFill(sprite, {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y},
                       std::clamp(fillAmount, 0.0f, 1.0f), color);
    return;
  }
  const Vector2 scale = t.lossyScale();
  DrawList::Sprite s;
  s.art = sprite;
  s.center = view.ToScreen(t.position());
  s.size = worldSize() * view.pixelsPerUnit;
  s.rotation = view.ToScreenRotation(t.rotation());
  s.tint = color;
  // A negative scale mirrors the picture, as a flip does.
  s.flipX = flipX != (scale.x < 0.0f);
  // Two mirrors cancel: flipY with a vertical scale of -1 draws unflipped.
  s.flipY = flipY != (scale.y < 0.0f);
  list.Add(std::move(s));
}

void SpriteRenderer::Describe(Fields& fields) {
  fields("sprite", sprite)("color", color);
  DescribeSorting(fields);
  fields("flipX", flipX)("flipY", flipY)("radialFill", radialFill)("fillAmount", fillAmount);
}

}  // namespace Engine
