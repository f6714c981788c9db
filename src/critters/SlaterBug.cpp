/*
 * Turns the critter to a random heading at initialisation and passes a capture on to its animator,
 * if there is one.
 */
#include "critters/SlaterBug.h"

#include "critters/SelfWandering.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"

void SlaterBug::BugInitialise() { transform().SetRotation(SelfWandering::RandomHeading()); }

void SlaterBug::BugCapture() {
  if (Engine::Animator* a = animator.Get()) a->SetBool("ChargeAttack", true);
}
