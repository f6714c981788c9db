#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace Engine {
class RuntimeAnimatorController;
class AnimatorOverrideController;
class Template;
}  // namespace Engine

class Critter;

/// One species (or variant, such as a golden ladybug): its names, its scene object, hit
/// points, speeds, looks and what it does to the endless mode's clock. Every critter of the
/// species is spawned from it and copies its values as it is spawned.
///   {"type": "CritterData", "name": "LadyBug", "objectName": "LadyBug", "displayName": "Ladybug",
///    "prefabBug": "LadyBug", "totalHealthPoints": 1, "movementSpeed": 1.2, "animatorSpeed": 1,
///    "critterAnimator": "LadyBugController"}
class CritterData : public Engine::Asset {
  ENGINE_TYPE_NAME(CritterData)

 public:
  /// The species key of the catch statistics and the terrarium; never changes once shipped.
  std::string objectName;
  /// The name the player reads.
  std::string displayName;
  /// The critter's scene object; its tag is also the object pool's key for it.
  std::shared_ptr<Engine::Template> prefabBug;
  /// Hit points; a fraction is dropped when a critter is spawned.
  float totalHealthPoints = 0.0f;
  /// World units per second.
  float movementSpeed = 0.0f;
  /// Playback speed of the critter's animations.
  float animatorSpeed = 0.0f;
  float aggression = 0.0f;
  /// The golden variant: rarer, counted by its own quest.
  bool golden = false;
  /// Installed on the critter's animator when set; otherwise the template's stays.
  std::shared_ptr<Engine::RuntimeAnimatorController> critterAnimator;
  /// The milder look of the species for players who asked for it.
  std::shared_ptr<Engine::AnimatorOverrideController> censorController;
  /// Seconds the endless mode's clock gains when one is caught.
  float additionalTimeOnCapture = 5.0f;
  /// Seconds the endless mode's clock loses when one cuts the line.
  float timeLostOnDamage = 5.0f;
  /// The card shown the first time the species comes into a game: what it does and how to
  /// beat it, and the picture it is shown with. A species without a text has no card.
  std::string introText;
  std::string introPicture;

  /// Takes a free critter of this species from the object pool (or makes one when the pool
  /// has none), initialises it from this asset and switches it on. nullptr, logged, when the
  /// species has no scene object or its object has no critter on it.
  Critter* SpawnBug();

  void Describe(Engine::Fields& fields) override;
};
