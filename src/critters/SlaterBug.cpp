#include "critters/SlaterBug.h"

#include "critters/CritterStates.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"

void SlaterBug::BugInitialise() { transform().SetRotation(CritterStates::RandomHeading()); }

void SlaterBug::BugCapture() {
  if (Engine::Animator* a = animator.Get()) a->SetBool("ChargeAttack", true);
}
