/*
 * Runs two tweens over the same number of seconds: a shake of this object's transform and a fade
 * of the global light from its tint back to its own colour. lightRest_ holds the untinted colour
 * across overlapping calls. Without a global light only the shake plays.
 */
#include "playground/ScreenShake.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/Light2D.h"
#include "platform/tween/Tween.h"

void ScreenShake::Describe(Engine::Fields& fields) {
  fields("flashColor", flashColor);
  fields.Operation("Shake", &ScreenShake::Shake);
}

void ScreenShake::Shake(float seconds, float strength) {
  if (seconds <= 0.0f) return;
  // Back to rest first: the new shake is about where the camera rests, not where the old
  // one had pushed it.
  shake_.Cancel();
  shake_ = Engine::Tween::Shake(transform(), {strength, strength}, seconds);

  // Mid-flash the light still carries some tint; taking that as the rest colour would leave it
  // tinted for good.
  if (!flash_.running()) {
    light_ = nullptr;
    for (Engine::Light2D* l : gameObject().world().FindObjectsOfType<Engine::Light2D>()) {
      if (l->lightType == Engine::Light2D::Type::Global) {
        light_ = l->handleAs<Engine::Light2D>();
        lightRest_ = l->color;
        break;
      }
    }
  }
  Engine::Light2D* light = light_.Get();
  if (!light) return;
  flash_.Stop();
  light->color = {flashColor.r, flashColor.g, flashColor.b, lightRest_.a};
  Engine::TweenSettings fade;
  fade.duration = seconds;
  fade.ease = Engine::EaseKind::Out;
  flash_ = Engine::Tween::Colour(
      *light, "color", [light] { return light->color; }, [light](Engine::Color c) { light->color = c; }, lightRest_,
      fade);
}

void ScreenShake::OnDisable() {
  shake_.Cancel();
  // Stop leaves the light's colour where the fade had brought it, so the rest colour is written
  // back by hand.
  if (flash_.running()) {
    flash_.Stop();
    if (Engine::Light2D* light = light_.Get()) light->color = lightRest_;
  }
}
