/*
 * Flies a web from where it was switched on to a fixed landing point, then triggers the landing
 * animation. The landing point is set anew on each enable, so a reused web needs its position and
 * turn beforehand.
 */
#include "critters/SpiderWeb.h"

#include "critters/CritterReports.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

using Engine::Vector2;

void SpiderWeb::Describe(Engine::Fields& fields) {
  fields.State("TargetLocation", TargetLocation);
  fields.State("currentTimeActive", currentTimeActive);
  fields.Operation("OnLineBreak", &SpiderWeb::OnLineBreak);
  fields.Operation("ClearWeb", &SpiderWeb::ClearWeb);
}

void SpiderWeb::OnEnable() {
  const Engine::Transform& t = transform();
  TargetLocation = t.position() + t.up() * distanceCheck;
  LineHazard::OnEnable();
}

void SpiderWeb::Update() {
  if (FadedAfter(fadeTime)) return;
  Engine::Transform& t = transform();
  // Frame-sized steps seldom hit the target exactly: at 60 frames a second the web moves about
  // 0.067 units a frame, which fits the 0.1 tolerance.
  if ((TargetLocation - t.position()).Magnitude() > 0.1f) {
    t.Translate(t.up() * (movementSpeed * Engine::Time::deltaTime()), Engine::Space::World);
  } else if (Engine::Animator* a = animator.Get()) {
    a->SetTrigger("Landed");
  }
}

void SpiderWeb::OnLineBreak() {
  CritterReports::BugDidDamage.Raise(attackerName);
  CostALife();
}
