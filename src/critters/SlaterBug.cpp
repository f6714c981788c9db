#include "critters/SlaterBug.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"

float RandomStateHeading() {
  const Engine::Vector2 a = Engine::Random::insideUnitCircle();
  const Engine::Vector2 b = Engine::Random::insideUnitCircle();
  return std::atan2(a.x, b.y) * 57.29578f;
}

void SlaterBug::BugInitialise() { transform().SetRotation(RandomStateHeading()); }

void SlaterBug::BugCapture() {
  if (Engine::Animator* a = animator.Get()) a->SetBool("ChargeAttack", true);
}
