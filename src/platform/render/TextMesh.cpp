/*
 * Turns the text into one label whose height and box follow the object's scale and the view's
 * zoom.
 */
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void TextMesh::Draw(DrawList& list, const WorldView& view) {
  if (text.empty() || color.a <= 0.0f) return;
  const Transform& t = transform();
  DrawList::Text label;
  label.text = text;
  // A size of 0.5 at a vertical scale of 2 and 100 pixels per unit makes 100 pixels; the scale's
  // sign does not count.
  label.pixelSize = characterSize * std::fabs(t.lossyScale().y) * view.pixelsPerUnit;
  label.bold = bold;
  // A box wide enough for a short label on one line, centred on the object.
  const float width = label.pixelSize * (static_cast<float>(text.size()) + 2.0f);
  const float height = label.pixelSize * 1.5f;
  const Vector2 c = view.ToScreen(t.position());
  // The width counts UTF-8 bytes, not letters: 3 bytes at 20 pixels give 100 x 30.
  label.box = {c.x - width * 0.5f, c.y - height * 0.5f, width, height};
  label.color = color;
  label.align = TextAlign::Center;
  list.Add(std::move(label));
}

void TextMesh::Describe(Fields& fields) {
  fields("text", text)("characterSize", characterSize)("color", color)("bold", bold);
  DescribeSorting(fields);
}

}  // namespace Engine
