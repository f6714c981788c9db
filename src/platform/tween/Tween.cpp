#include "platform/tween/Tween.h"

#include <cmath>
#include <numbers>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Tween");

float Lerp(float a, float b, float k) { return a + (b - a) * k; }
Vector2 Lerp(Vector2 a, Vector2 b, float k) { return Vector2::Lerp(a, b, k); }
Color Lerp(Color a, Color b, float k) { return Color::Lerp(a, b, k); }

/// A value of type T moved from its start to `to` through a getter and setter.
template <class T>
struct ValueTween final : TweenRecord {
  ValueTween(TweenTarget target, std::string property, TweenSettings settings, std::function<T()> get,
             std::function<void(T)> set, T to)
      : TweenRecord(std::move(target), std::move(property), std::move(settings)),
        get(std::move(get)),
        set(std::move(set)),
        to(to) {}
  void Capture() override {
    if (get) from = get();
  }
  void Apply(float eased) override { set(Lerp(from, to, eased)); }
  void ApplyEnd() override { set(to); }
  void Revert() override { set(from); }

  std::function<T()> get;  // empty when the start is given
  std::function<void(T)> set;
  T from{};
  T to;
};

/// A shake about the local position the object had when the shake started.
struct ShakeTween final : TweenRecord {
  ShakeTween(Transform& transform, Vector2 strength, TweenSettings settings)
      : TweenRecord(transform, "shake", std::move(settings)), transform(&transform), strength(strength) {}
  void Capture() override { base = placed = transform->localPosition(); }
  void Apply(float eased) override {
    // A fixed zig-zag by the golden angle: every offset lands somewhere new, and the same
    // shake looks the same every time. `eased` runs 0 to 1; the shake dies as it does.
    ++step;
    const float a = static_cast<float>(step) * 2.3999632f;
    const float k = 1.0f - eased;
    Follow();
    placed = base + Vector2{std::cos(a) * strength.x * k, std::sin(a) * strength.y * k};
    transform->SetLocalPosition(placed);
  }
  void ApplyEnd() override { Revert(); }
  void Revert() override {
    Follow();
    transform->SetLocalPosition(base);
  }
  // Whatever moved the object since the last offset (a critter walking on while it is shaken)
  // moves the point it shakes about; an object that kept still comes back exactly.
  void Follow() {
    const Vector2 now = transform->localPosition();
    if (!(now == placed)) base = base + (now - placed);
  }

  // The target's life is checked before every use: the transform lives with its object.
  Transform* transform;
  Vector2 strength;
  Vector2 base{};    // the position without the shake
  Vector2 placed{};  // where the shake last put the object
  unsigned step = 0;
};

TweenHandle Add(std::shared_ptr<TweenRecord> record) {
  World* world = World::TryCurrent();
  ENGINE_FAIL_IF_V(!world, "a tween of \"" + record->property + "\" was started with no world running", TweenHandle{});
  if (!(record->settings.duration >= 0.0f) || !std::isfinite(record->settings.duration)) record->settings.duration = 0.0f;
  if (!(record->settings.delay >= 0.0f) || !std::isfinite(record->settings.delay)) record->settings.delay = 0.0f;
  return world->Service<TweenSystem>().Add(std::move(record));
}

}  // namespace

TweenTarget::TweenTarget(Component& component)
    : life_(component.handle().Token()), identity_(&component) {}
TweenTarget::TweenTarget(GameObject& object) : life_(object.handle().Token()), identity_(&object) {}
TweenTarget::TweenTarget(Transform& transform)
    : life_(transform.gameObject().handle().Token()), identity_(&transform) {}

TweenHandle Tween::Move(Transform& transform, Vector2 to, TweenSettings settings) {
  Transform* t = &transform;
  return Vector(
      transform, "position", [t] { return t->position(); }, [t](Vector2 p) { t->SetPosition(p); }, to,
      std::move(settings));
}

TweenHandle Tween::MoveLocal(Transform& transform, Vector2 to, TweenSettings settings) {
  // The local and the world position are one property: two tweens of them would fight.
  Transform* t = &transform;
  return Vector(
      transform, "position", [t] { return t->localPosition(); }, [t](Vector2 p) { t->SetLocalPosition(p); }, to,
      std::move(settings));
}

TweenHandle Tween::Scale(Transform& transform, Vector2 to, TweenSettings settings) {
  Transform* t = &transform;
  return Vector(
      transform, "scale", [t] { return t->localScale(); }, [t](Vector2 s) { t->SetLocalScale(s); }, to,
      std::move(settings));
}

TweenHandle Tween::Value(TweenTarget target, std::string property, std::function<float()> get,
                         std::function<void(float)> set, float to, TweenSettings settings) {
  return Add(std::make_shared<ValueTween<float>>(std::move(target), std::move(property), std::move(settings),
                                                 std::move(get), std::move(set), to));
}

TweenHandle Tween::Value(TweenTarget target, std::string property, float from, float to,
                         std::function<void(float)> set, TweenSettings settings) {
  auto record = std::make_shared<ValueTween<float>>(std::move(target), std::move(property), std::move(settings),
                                                    nullptr, std::move(set), to);
  record->from = from;
  return Add(std::move(record));
}

TweenHandle Tween::Vector(TweenTarget target, std::string property, std::function<Vector2()> get,
                          std::function<void(Vector2)> set, Vector2 to, TweenSettings settings) {
  return Add(std::make_shared<ValueTween<Vector2>>(std::move(target), std::move(property), std::move(settings),
                                                   std::move(get), std::move(set), to));
}

TweenHandle Tween::Colour(TweenTarget target, std::string property, std::function<Color()> get,
                          std::function<void(Color)> set, Color to, TweenSettings settings) {
  return Add(std::make_shared<ValueTween<Color>>(std::move(target), std::move(property), std::move(settings),
                                                 std::move(get), std::move(set), to));
}

TweenHandle Tween::Shake(Transform& transform, Vector2 strength, float duration, TweenSettings settings) {
  settings.duration = duration;
  return Add(std::make_shared<ShakeTween>(transform, strength, std::move(settings)));
}

int Tween::runningCount() {
  World* world = World::TryCurrent();
  const auto* tweens = world ? world->FindService<TweenSystem>() : nullptr;
  return tweens ? tweens->runningCount() : 0;
}

}  // namespace Engine
