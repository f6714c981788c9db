/*
 * Picks random headings inside the roaming bounds and moves critters along them; the controller
 * states share its heading functions.
 */
#include "critters/SelfWandering.h"

#include <cmath>

#include "critters/Critter.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"

using Engine::Vector2;

namespace SelfWandering {

// Angles count anticlockwise from up, hence the negated x: d = (1, 0) gives -90 degrees, d = (-1,
// 0) gives 90.
float HeadingDegrees(Vector2 d) { return std::atan2(-d.x, d.y) * 57.29578f; }

float RandomHeading() {
  const Vector2 a = Engine::Random::insideUnitCircle();
  const Vector2 b = Engine::Random::insideUnitCircle();
  return std::atan2(a.x, b.y) * 57.29578f;
}

Vector2 PickDirection(Vector2 position, float probeDistance) {
  Vector2 d = Engine::Random::insideUnitCircle();
  const Vector2 probe = position + d * probeDistance;
  const Vector2 b = Critter::screenBounds();
  // From (7, 0) with bounds (8, 5), d = (0.5, 0) and probe distance 5, the probe lands at x = 9.5,
  // so d becomes (-0.5, 0). The flipped heading is not probed again.
  if (probe.x > b.x || probe.x < -b.x || probe.y > b.y || probe.y < -b.y) d = -d;
  return d;
}

void Step(Critter& critter, Vector2& direction, float& timeSinceLastDecision, float decisionSeconds,
          float probeDistance) {
  Engine::Transform& t = critter.transform();
  timeSinceLastDecision += Engine::Time::deltaTime();
  if (timeSinceLastDecision > decisionSeconds) {
    direction = PickDirection(t.position(), probeDistance);
    t.SetRotation(HeadingDegrees(direction));
    timeSinceLastDecision = 0.0f;
  }
  // Movement follows the rotation, not direction, so a short heading does not slow the critter.
  t.Translate(t.up() * (critter.movementSpeed() * Engine::Time::deltaTime()), Engine::Space::World);
}

}  // namespace SelfWandering
