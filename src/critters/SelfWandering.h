#pragma once

#include "platform/core/Vector2.h"

class Critter;

/// How the critters that wander by themselves (the ladybug, the snail) move: every
/// `decisionSeconds` of running behaviour a new random heading, flipped when a probe that far
/// ahead would leave the roaming bounds, then forward at the critter's speed. Until the first
/// choice the critter keeps the heading of its walk-in.
namespace SelfWandering {

/// The heading's angle in degrees for the critter's up axis to point along d (d = 0 gives 0).
float HeadingDegrees(Engine::Vector2 d);

/// A random heading in degrees for the critters whose controllers move them (slater bugs,
/// spiders) as they start: the angle of two random points in the unit disc, one's x against
/// the other's y. Draws twice from the game's generator.
float RandomHeading();

/// A random heading in the unit disc, flipped once when `position + d * probeDistance` lies
/// outside the roaming bounds on either axis. Draws once from the game's generator.
Engine::Vector2 PickDirection(Engine::Vector2 position, float probeDistance);

/// One frame of wandering for the critter.
void Step(Critter& critter, Engine::Vector2& direction, float& timeSinceLastDecision, float decisionSeconds,
          float probeDistance);

}  // namespace SelfWandering
