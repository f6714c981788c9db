/*
 * Reports the element's screen rect afresh on each call, or a default Rect when it has no
 * RectTransform.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

Rect RectMask2D::screenRect() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

void RectMask2D::Awake() { RectTransform::Require(gameObject()); }

}  // namespace Engine
