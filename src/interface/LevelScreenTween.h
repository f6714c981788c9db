#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class RectTransform;
}

/// A level screen that slides into place (anchored position (0, 0)) whenever it is switched
/// on, and can slide out the other way and wait off screen for its next entry.
class LevelScreenTween : public Engine::Component {
  ENGINE_TYPE_NAME(LevelScreenTween)

 public:
  Engine::Handle<Engine::RectTransform> panel;  // found each time it is switched on
  /// Where the screen waits to slide in from (interface units); it leaves towards the
  /// opposite side.
  float offscreenX = 0.0f;
  float offscreenY = 0.0f;
  /// Enter with a bounce (1.4 s) rather than an ease in and out (0.5 s).
  bool bounce = true;

  void TweenTime();
  void ResetPosition();
  void ActualResetPosition();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};
