#pragma once

#include "critters/Critter.h"

/// The plainest critter: it wanders on its own, picking a new heading every few seconds and
/// turning back from a heading that would soon take it out of the field.
class LadyBug : public Critter {
  ENGINE_TYPE_NAME(LadyBug)

 public:
  /// Seconds between two choices of heading.
  static constexpr float decisionSeconds = 3.0f;
  /// How far ahead a new heading is checked against the roaming bounds, world units.
  static constexpr float distanceCheck = 5.0f;

  Engine::Vector2 currentMovementDirection;
  float timeSinceLastDecision = 0.0f;

  void Describe(Engine::Fields& fields) override;

 protected:
  void BugInitialise() override {}
  void BugUpdate() override;
  void BugDie() override {}
  void BugCapture() override {}
  void BugLineBreak() override {}
  void OnAiActivate() override {}
};
