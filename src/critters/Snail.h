#pragma once

#include <cstdint>

#include "critters/Critter.h"
#include "platform/core/Handle.h"

namespace Engine {
class TrailRenderer;
}

/// A snail: it wanders on its own, slowly, and leaves a slime trail behind it once it has
/// walked in. The trail cuts the player's line as the snail itself does: the line's newest
/// segment is checked each frame against a coarse polyline of the trail that starts at the
/// snail (every fourth trail point, from the newest).
class Snail : public Critter {
  ENGINE_TYPE_NAME(Snail)

 public:
  static constexpr float decisionSeconds = 3.0f;
  static constexpr float distanceCheck = 5.0f;
  /// Trail points skipped between two corners of the polyline the line is checked against.
  static constexpr int trailStride = 4;

  std::uint32_t collisionLayer = 0;  // setting; the trail is checked by geometry, not by layer
  Engine::Vector2 currentMovementDirection;
  float timeSinceLastDecision = 0.0f;
  Engine::Handle<Engine::TrailRenderer> snailTrail;

  /// Whether the line's newest segment crosses the trail; if so, the line is cut and a life
  /// is lost as if the finger had touched the snail.
  bool CheckTrailCut();

  void Describe(Engine::Fields& fields) override;

 protected:
  void BugInitialise() override;
  void BugUpdate() override;
  void BugDie() override {}
  void BugCapture() override {}
  void BugLineBreak() override {}
  void OnAiActivate() override;
};
