/*
 * Turns a label into one entry of the draw list, and adds nothing when it has no rect, no text or
 * no opacity.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void Text::Draw(DrawList& list, float scaleFactor) {
  const RectTransform* rt = rectTransform();
  const Color c = drawColor();
  if (!rt || text.empty() || c.a <= 0.0f) return;
  DrawList::Text t;
  t.text = text;
  // Fabs keeps the size positive on a flipped element: 36 units at factor 2 and scale -0.5 give 36
  // pixels.
  t.pixelSize = fontSize * scaleFactor * std::fabs(rt->space().scale.y);
  t.bold = bold;
  t.box = rt->screenRect();
  t.color = c;
  t.align = alignment;
  list.Add(std::move(t));
}

void Text::Describe(Fields& fields) {
  fields("text", text)("fontSize", fontSize)("bold", bold);
  DescribeGraphic(fields);
  fields("alignment", alignment);
}

}  // namespace Engine
