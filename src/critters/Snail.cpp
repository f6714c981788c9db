/*
 * Keeps the slime trail off for the walk-in, switches it on at activation, and from then on tests
 * it against the player's line after each wandering step. BugInitialise fetches the handle that
 * the other methods read, so it has to run first. Without a trail renderer the snail still
 * wanders, and the trail work is skipped.
 */
#include "critters/Snail.h"

#include <vector>

#include "capture/GameCursor.h"
#include "critters/SelfWandering.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/TrailRenderer.h"

using Engine::Vector2;

void Snail::Describe(Engine::Fields& fields) {
  Critter::Describe(fields);
  fields("collisionLayer", collisionLayer);
  fields.State("currentMovementDirection", currentMovementDirection);
  fields.State("timeSinceLastDecision", timeSinceLastDecision);
  // The corners the line is checked against, from the snail back along its slime.
  std::vector<Vector2> corners;
  if (const Engine::TrailRenderer* trail = snailTrail.Get()) {
    // Ten points with a stride of 4 give indices 9, 5 and 1, the same corners CheckTrailCut walks
    // through.
    for (int i = trail->positionCount() - 1; i >= 1; i -= trailStride) corners.push_back(trail->GetPosition(i));
  }
  fields.State("trailCorners", corners);
}

void Snail::BugInitialise() {
  if (auto* trail = gameObject().GetComponent<Engine::TrailRenderer>()) snailTrail = trail->handleAs<Engine::TrailRenderer>();
  if (Engine::TrailRenderer* trail = snailTrail.Get()) {
    trail->Clear();
    trail->SetEnabled(false);  // no slime is left during the walk-in
  }
}

void Snail::OnAiActivate() {
  if (Engine::TrailRenderer* trail = snailTrail.Get()) trail->SetEnabled(true);
}

void Snail::BugUpdate() {
  SelfWandering::Step(*this, currentMovementDirection, timeSinceLastDecision, decisionSeconds, distanceCheck);
  CheckTrailCut();
}

bool Snail::CheckTrailCut() {
  GameCursor* cursor = GameCursor::Instance();
  const Engine::TrailRenderer* trail = snailTrail.Get();
  if (!cursor || !trail) return false;
  const int linePoints = cursor->GetLinePositionsCount();
  if (linePoints < 2) return false;
  const Vector2 a = cursor->GetLinePoint(linePoints - 1);
  const Vector2 b = cursor->GetLinePoint(linePoints - 2);
  // Starting at the snail itself closes the gap between its body and the newest trail point.
  Vector2 prev = transform().position();
  // Trail point 0, the oldest, is never a corner: the polyline ends at index 1 at the lowest.
  for (int index = trail->positionCount() - 1; index >= 1; index -= trailStride) {
    const Vector2 p = trail->GetPosition(index);
    if (ShapeUtilities::Poly::LineSegmentIntersection(p, prev, a, b)) {
      cursor->ResetActivateCursor();
      cursor->BreakCircle();
      OnLineBreak();
      // Leaving at the first crossing means one call breaks the line at most once, however often
      // the segment crosses the slime.
      return true;
    }
    prev = p;
  }
  return false;
}
