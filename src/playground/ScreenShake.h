#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Light2D;
}

/// Shakes the camera it sits on about its resting place, the shake dying away over its
/// length, and flashes the scene's global light towards `flashColor` while it lasts. A new
/// shake replaces one still running. The camera is back exactly where it was afterwards.
class ScreenShake : public Engine::Component {
  ENGINE_TYPE_NAME(ScreenShake)

 public:
  Engine::Color flashColor{1.0f, 0.35f, 0.3f, 1.0f};

  void Shake(float seconds, float strength);
  void Describe(Engine::Fields& fields) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Settle();

  Engine::Vector2 rest_;
  float left_ = 0.0f;
  float length_ = 0.0f;
  float strength_ = 0.0f;
  Engine::Handle<Engine::Light2D> light_;  // the scene's global light, looked up per shake
  Engine::Color lightRest_;
  unsigned phase_ = 0;
};
