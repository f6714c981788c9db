#include "critters/FireProjectile.h"

#include "critters/Critter.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/random/Random.h"

using Engine::Vector2;

void FireProjectile::Describe(Engine::Fields& fields) {
  fields("fadeTime", fadeTime)("movementSpeed", movementSpeed);
  fields.State("currentTimeActive", currentTimeActive);
  fields.State("targetLocation", targetLocation);
  fields.State("landed", collider && collider->enabled());
  fields.Operation("OnLineBreak", &FireProjectile::OnLineBreak);
  fields.Operation("Clear", &LineHazard::Clear);
}

void FireProjectile::Awake() {
  LineHazard::Awake();
  if (auto* c = gameObject().GetComponent<Engine::CircleCollider2D>()) collider = c->handleAs<Engine::CircleCollider2D>();
}

void FireProjectile::OnEnable() {
  // The landing place is drawn as the fire first flies: the pool switching its fresh copies
  // on and off as it fills draws nothing from the game's random numbers.
  targetChosen_ = false;
  if (Engine::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);  // it cannot burn the line in flight
  LineHazard::OnEnable();
}

void FireProjectile::Update() {
  if (!targetChosen_) {
    const Vector2 b = Critter::screenBounds();
    const float x = Engine::Random::Range(-b.x, b.x);
    const float y = Engine::Random::Range(-b.y, b.y);
    targetLocation = {x, y};
    targetChosen_ = true;
  }
  if (FadedAfter(fadeTime)) return;
  Engine::Transform& t = transform();
  const Vector2 toTarget = targetLocation - t.position();
  if (toTarget.Magnitude() > 0.1f) {
    t.Translate(toTarget.Normalized() * (flightSpeed * Engine::Time::deltaTime()), Engine::Space::World);
  } else {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger("Landed");
    if (Engine::CircleCollider2D* c = collider.Get()) c->SetEnabled(true);
  }
}

void FireProjectile::OnLineBreak() {
  // A life, and nothing else: this is not a critter's damage, so the endless clock keeps
  // its time.
  CostALife();
}
