/*
 * Swings a light's intensity between random lows and highs in an endless chain of tweens. Awake
 * finds the light, draws both ends and starts Up; from then on each finished swing draws a new end
 * and starts the opposite one. previousLow and previousHigh carry the ends from one swing to the
 * next.
 */
#include "gameflow/LightTweenScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/random/Random.h"
#include "platform/render/Light2D.h"
#include "platform/tween/Tween.h"

void LightTweenScript::Describe(Engine::Fields& fields) {
  fields("intensityLowLow", intensityLowLow)("intensityLowHigh", intensityLowHigh)("intensityHighLow",
                                                                                   intensityHighLow)(
      "intensityHighHigh", intensityHighHigh)("timerLow", timerLow)("timerHigh", timerHigh);
  fields.State("previousLow", previousLow);
  fields.State("previousHigh", previousHigh);
  fields.State("swingSeconds", swingSeconds_);
}

void LightTweenScript::Awake() {
  auto* light = gameObject().GetComponent<Engine::Light2D>();
  if (!light) {
    Engine::Log::Warning(gameObject().Path() + " has a breathing light script but no 2D light to breathe");
    return;
  }
  cookieLight = light->handleAs<Engine::Light2D>();
  // Both ends must be drawn before Up, which reads them at once; they replace the fields' starting
  // values.
  previousLow = Engine::Random::Range(intensityLowLow, intensityLowHigh);
  previousHigh = Engine::Random::Range(intensityHighLow, intensityHighHigh);
  Up();
}

void LightTweenScript::Up() { Swing(previousLow, previousHigh, &LightTweenScript::Down); }

void LightTweenScript::Down() { Swing(previousHigh, previousLow, &LightTweenScript::Up); }

void LightTweenScript::Swing(float from, float to, void (LightTweenScript::*next)()) {
  Engine::Light2D* light = cookieLight.Get();
  // Without a light no tween starts, and with no completion to follow the chain ends here.
  if (!light) return;
  Engine::TweenSettings s;
  swingSeconds_ = Engine::Random::Range(timerLow, timerHigh);
  s.duration = swingSeconds_;
  s.ease = Engine::EaseKind::InOut;
  // The callback holds a handle instead of this, so a script gone by the end of the swing is
  // noticed.
  s.onComplete = [self = handleAs<LightTweenScript>(), next] {
    LightTweenScript* script = self.Get();
    if (!script) return;
    // The end of a swing up draws the next low; the end of a swing down the next high.
    if (next == &LightTweenScript::Down) {
      // Only the coming target is redrawn. After a swing from 0.5 to 2.0 a new low of 0.4 makes
      // Down run from 2.0 to 0.4, with no jump at the turn.
      script->previousLow = Engine::Random::Range(script->intensityLowLow, script->intensityLowHigh);
    } else {
      script->previousHigh = Engine::Random::Range(script->intensityHighLow, script->intensityHighHigh);
    }
    (script->*next)();
  };
  swing_ = Engine::Tween::Value(*light, "intensity", from, to, [light](float v) { light->intensity = v; }, s);
}
