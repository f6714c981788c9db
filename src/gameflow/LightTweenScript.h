#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class Light2D;
}

/// Makes the 2D light on its object breathe for ever: its intensity swings up to a random
/// high and down to a random low, each swing a random few seconds, easing in and out.
class LightTweenScript : public Engine::Component {
  ENGINE_TYPE_NAME(LightTweenScript)

 public:
  Engine::Handle<Engine::Light2D> cookieLight;  // found when it wakes
  float previousLow = 0.5f;
  float previousHigh = 2.2f;
  float intensityLowLow = 0.35f;
  float intensityLowHigh = 0.8f;
  float intensityHighLow = 1.5f;
  float intensityHighHigh = 2.2f;
  float timerLow = 4.0f;   // seconds, the shortest swing
  float timerHigh = 10.0f;  // seconds, the longest

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Up();
  void Down();
  void Swing(float from, float to, void (LightTweenScript::*next)());

  Engine::TweenHandle swing_;
  float swingSeconds_ = 0.0f;  // the length of the swing under way
};
