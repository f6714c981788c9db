#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class Light2D;
}

/// What a cut feels like on the Playground: the camera it sits on shakes (the tweening
/// library's shake, dying away over its length) and the scene's global light flashes
/// towards `flashColor` and fades back. A new shake replaces one still running from the
/// camera's resting place; the camera and the light are back exactly as they were after.
class ScreenShake : public Engine::Component {
  ENGINE_TYPE_NAME(ScreenShake)

 public:
  Engine::Color flashColor{1.0f, 0.35f, 0.3f, 1.0f};

  void Shake(float seconds, float strength);
  void Describe(Engine::Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  Engine::TweenHandle shake_;
  Engine::TweenHandle flash_;
  Engine::Handle<Engine::Light2D> light_;  // the scene's global light, found per shake
  Engine::Color lightRest_;
};
