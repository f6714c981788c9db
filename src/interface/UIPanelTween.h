#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class RectTransform;
}

/// A full interface panel that slides in from the right (or, with `bounce`, drops in from
/// above and bounces) and slides out to the right, switching itself off once it is out.
/// Positions are anchored positions in interface units; "off screen" is the panel's width
/// (or height) plus the screen's, plus 2, from where it rests.
class UIPanelTween : public Engine::Component {
  ENGINE_TYPE_NAME(UIPanelTween)

 public:
  /// The panel's own interface element, found at creation.
  Engine::Handle<Engine::RectTransform> panel;
  /// Its resting vertical anchored position, read at creation.
  float yPos = 0.0f;
  /// Drop in from above with a bounce (1.4 s) instead of sliding in from the right (0.5 s).
  bool bounce = false;
  /// The last show slide.
  Engine::TweenHandle currentTween;

  void Initialise();
  /// Switches the panel on and slides it to rest; a slide still running (a hide) is stopped
  /// and never completes.
  void TweenShow();
  /// Slides the panel out to the right and then switches it off; a panel already off stays
  /// as it is.
  void TweenHide();
  /// Shows this panel and hides every sibling panel, in child order.
  void Solo();
  /// Hides this panel unless it is the source.
  void OnHideEventCall(UIPanelTween* source);
  void DisableDisplayObject();
  void StopTween();
  /// Sliding out: the panel is still drawn but has been left.
  bool hiding() const { return hideTween_.running(); }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Engine::TweenHandle hideTween_;  // the slide out, kept so that a show can stop it at once
};
