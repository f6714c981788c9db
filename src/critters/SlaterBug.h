#pragma once

#include "critters/Critter.h"

/// A slater bug: its movement lives in its controller's states. Every loop around it sets
/// "ChargeAttack", and it curls up and rolls at the finger.
class SlaterBug : public Critter {
  ENGINE_TYPE_NAME(SlaterBug)

 protected:
  void BugInitialise() override;
  void BugUpdate() override {}
  void BugDie() override {}
  void BugCapture() override;
  void BugLineBreak() override {}
  void OnAiActivate() override {}
};
