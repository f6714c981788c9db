/*
 * Hands each update to SelfWandering::Step, which does the turning and moving.
 */
#include "critters/LadyBug.h"

#include "critters/SelfWandering.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

void LadyBug::Describe(Engine::Fields& fields) {
  Critter::Describe(fields);
  fields.State("currentMovementDirection", currentMovementDirection);
  fields.State("timeSinceLastDecision", timeSinceLastDecision);
}

void LadyBug::BugUpdate() {
  // Heading and timer are passed by reference: Step keeps its state between frames in this
  // ladybug's fields.
  SelfWandering::Step(*this, currentMovementDirection, timeSinceLastDecision, decisionSeconds, distanceCheck);
}
