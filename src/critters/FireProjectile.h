#pragma once

#include "critters/LineHazard.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class CircleCollider2D;
}  // namespace Engine

/// A burning spot a fire ant throws: it flies from the ant to a random place on the field,
/// where it lands and burns; only once landed does it cut the line (a life lost, but no
/// critter's damage, so the endless clock loses no time). It goes back to the pool after
/// `fadeTime` seconds, flight included, or when a level is set up.
class FireProjectile : public LineHazard {
  ENGINE_TYPE_NAME(FireProjectile)

 public:
  /// World units a second in flight.
  static constexpr float flightSpeed = 4.0f;

  float fadeTime = 4.0f;       // setting
  float movementSpeed = 4.0f;  // setting; the flight speed is flightSpeed
  Engine::Vector2 targetLocation;
  Engine::Handle<Engine::CircleCollider2D> collider;

  void OnLineBreak() final;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool targetChosen_ = false;
};
