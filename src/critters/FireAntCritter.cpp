/*
 * Times the fire ant's attacks: BugUpdate adds up frame time and, when an attack is due, sets the
 * "Attack" bool that RainFireBehaviour later clears.
 */
#include "critters/FireAntCritter.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"

void FireAntCritter::Describe(Engine::Fields& fields) {
  Critter::Describe(fields);
  fields("timeBetweenAttacks", timeBetweenAttacks);
  fields.State("timeSinceLastDecision", timeSinceLastDecision);
  fields.Operation("RainFireAttack", &FireAntCritter::RainFireAttack);
  fields.Operation("SummonBabyAnts", &FireAntCritter::SummonBabyAnts);
}

void FireAntCritter::BugUpdate() {
  timeSinceLastDecision += Engine::Time::deltaTime();
  // The overshoot is dropped: with 2 s between attacks and 0.3 s frames, the attack comes at 2.1 s
  // and counting restarts from 0.
  if (timeSinceLastDecision >= timeBetweenAttacks) {
    RainFireAttack();
    timeSinceLastDecision = 0.0f;
  }
}

void FireAntCritter::RainFireAttack() {
  if (Engine::Animator* a = animator.Get()) a->SetBool("Attack", true);
}

void FireAntCritter::SummonBabyAnts() { RainFireAttack(); }
