#pragma once

#include "critters/Critter.h"

/// A fire ant: its movement lives in its controller's states. Every `timeBetweenAttacks`
/// seconds of running behaviour it rains fire (sets "Attack"; the controller's rain-fire
/// state throws the projectiles).
class FireAntCritter : public Critter {
  ENGINE_TYPE_NAME(FireAntCritter)

 public:
  float timeBetweenAttacks = 0.0f;  // setting, seconds
  float timeSinceLastDecision = 0.0f;

  void RainFireAttack();
  /// The baby ants are not hatched yet: it rains fire as RainFireAttack does.
  void SummonBabyAnts();

  void Describe(Engine::Fields& fields) override;

 protected:
  void BugInitialise() override { timeSinceLastDecision = 0.0f; }
  void BugUpdate() override;
  void BugDie() override {}
  void BugCapture() override {}
  void BugLineBreak() override {}
  void OnAiActivate() override {}
};
