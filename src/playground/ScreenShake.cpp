#include "playground/ScreenShake.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Light2D.h"
#include "platform/core/reflection/Fields.h"

void ScreenShake::Describe(Engine::Fields& fields) {
  fields("flashColor", flashColor);
  fields.Operation("Shake", [this](float seconds, float strength) { Shake(seconds, strength); });
}

void ScreenShake::Shake(float seconds, float strength) {
  if (left_ <= 0.0f) {
    rest_ = transform().position();
    light_ = nullptr;
    for (Engine::Light2D* l : gameObject().world().FindObjectsOfType<Engine::Light2D>()) {
      if (l->lightType == Engine::Light2D::Type::Global) {
        light_ = l->handleAs<Engine::Light2D>();
        lightRest_ = l->color;
        break;
      }
    }
  }
  left_ = length_ = seconds > 0.0f ? seconds : 0.0f;
  strength_ = strength;
}

void ScreenShake::LateUpdate() {
  if (left_ <= 0.0f) return;
  left_ -= Engine::Time::deltaTime();
  if (left_ <= 0.0f) {
    Settle();
    return;
  }
  const float k = left_ / length_;  // 1 at the start, dying to 0
  // A fixed zig-zag rather than random draws: the same cut shakes the same way every time.
  ++phase_;
  const float a = static_cast<float>(phase_) * 2.3999632f;  // the golden angle, in radians
  transform().SetPosition(rest_ + Engine::Vector2{std::cos(a), std::sin(a)} * (strength_ * k));
  // The light may be gone before the shake is over (the scene closing under it).
  if (Engine::Light2D* light = light_.Get()) {
    light->color = Engine::Color::Lerp(lightRest_, flashColor, k);
    light->color.a = lightRest_.a;
  }
}

void ScreenShake::OnDisable() {
  if (left_ > 0.0f) Settle();
}

void ScreenShake::Settle() {
  left_ = 0.0f;
  transform().SetPosition(rest_);
  if (Engine::Light2D* light = light_.Get()) light->color = lightRest_;
  light_ = nullptr;
}
