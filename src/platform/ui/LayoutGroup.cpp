/*
 * Measures the children's total length along one axis, optionally takes it as its own, then walks
 * a cursor through them to place each one. Every pass overwrites the anchors, pivot and anchored
 * position of the children it places, but leaves their sizes alone.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void LayoutGroup::Layout() {
  RectTransform& own = RectTransform::Require(gameObject());
  std::vector<RectTransform*> items;
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    // A child waiting to be destroyed must not hold a gap in the run.
    if (child.destroyPending() || !child.activeSelf()) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) items.push_back(rt);
  }
  float total = padding * 2.0f;
  for (std::size_t i = 0; i < items.size(); ++i)
    total += (vertical ? items[i]->sizeDelta.y : items[i]->sizeDelta.x) + (i > 0 ? spacing : 0.0f);
  // Set before rect() is read, so that centring already sees the new length.
  if (fitContent) (vertical ? own.sizeDelta.y : own.sizeDelta.x) = total;
  const float length = vertical ? own.rect().height : own.rect().width;
  // The total includes both paddings: two items of 50, spacing 20 and padding 10 make 140, so in a
  // length of 200 a centred run starts at 40.
  float at = padding + (childAlignment == Alignment::Center ? (length - total) / 2.0f : 0.0f);
  for (RectTransform* item : items) {
    const float size = vertical ? item->sizeDelta.y : item->sizeDelta.x;
    if (vertical) {
      // Hung from the top edge, centred across.
      item->anchorMin = item->anchorMax = {0.5f, 1.0f};
      item->pivot = {0.5f, 1.0f};
      item->anchoredPosition = {0.0f, -at};
    } else {
      item->anchorMin = item->anchorMax = {0.0f, 0.5f};
      item->pivot = {0.0f, 0.5f};
      item->anchoredPosition = {at, 0.0f};
    }
    at += size + spacing;
  }
}

void LayoutGroup::Describe(Fields& fields) {
  fields("vertical", vertical)("spacing", spacing)("padding", padding)("childAlignment", childAlignment)(
      "fitContent", fitContent);
  fields.Operation("Layout", &LayoutGroup::Layout);
}

}  // namespace Engine
