#pragma once

#include <string>

#include "interface/TweenCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class Image;
class RectTransform;
}

/// An element that slides between an open and a closed anchored position (a drawer, a side
/// menu), with a picture for each state on its target graphic. The state flips at once; the
/// element follows over `tweenTime`.
class UITweenToggle : public Engine::Component {
  ENGINE_TYPE_NAME(UITweenToggle)

 public:
  Engine::Vector2 closedPosition;
  float tweenTime = 0.0f;  // seconds
  bool startClosed = false;
  Engine::Handle<Engine::Image> targetGraphic;
  std::string openGraphic;    // art shown while open
  std::string closedGraphic;  // art shown while closed
  TweenCurve tweenCurve;

  // State.
  Engine::Handle<Engine::RectTransform> elementRect;
  Engine::Vector2 openPosition;  // where the element was when it first started
  bool closed = false;
  Engine::TweenHandle tween;

  /// Flips the state and slides; a slide still running is cancelled first (the element
  /// jumps back to where that slide began). The graphic is not changed.
  void Toggle();
  /// Sets the state (true: closed) and slides there, then shows the state's graphic.
  void Toggle(bool val);
  void SetSprite();
  /// Records the element's current anchored position as the closed one (a design command).
  void SetClosedPosition();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SlideTo(Engine::Vector2 target);
};
