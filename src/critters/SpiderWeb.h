#pragma once

#include "critters/LineHazard.h"
#include "platform/core/Vector2.h"

/// A spider's web: shot straight ahead from the spider, it flies 2 units, spreads out where
/// it lands, and cuts the line (a life lost) wherever the line touches it, in flight too. It
/// goes back to the pool after 4 seconds, or when a level is set up.
class SpiderWeb : public LineHazard {
  ENGINE_TYPE_NAME(SpiderWeb)

 public:
  static constexpr float flingDistance = 3.0f;
  static constexpr float fadeTime = 4.0f;
  static constexpr float movementSpeed = 4.0f;
  static constexpr float distanceCheck = 2.0f;
  /// The name its damage is reported under.
  static constexpr const char* attackerName = "Spider Critter";

  Engine::Vector2 TargetLocation;

  void OnLineBreak() override;
  void ClearWeb() { Clear(); }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;
};
