#pragma once

#include "platform/core/Component.h"
#include "platform/render/Rect.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"

namespace Engine {

class RectTransform;

/// A scroll view: dragging anywhere on it moves `content` with the finger inside
/// `viewport`, never so far that the content stops covering the viewport (along an axis
/// where the content is no bigger than the viewport it does not move). The viewport clips
/// what it shows and where it can be touched (a RectMask2D is added to it when it has
/// none). A drag that starts on a button in the list scrolls and does not click it.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ENGINE_TYPE_NAME(ScrollRect)

 public:
  /// What scrolls; normally a child of the viewport.
  Handle<RectTransform> content;
  /// The visible window; the scroll view's own rect when unset.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;

  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void Describe(Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void EnsureMask();
  RectTransform* Viewport() const;
  void Follow(const PointerEventData& data);

  bool dragging_ = false;
  Vector2 contentStart_;   // content.anchoredPosition when the drag began
  Rect contentStartRect_;  // canvas units
};

}  // namespace Engine
