#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameflow/LightingType.h"
#include "platform/core/Asset.h"

class Critter;
class CritterData;

/// One authored level: the critters it spawns (a species may appear several times), the
/// ground and the frame drawn around the field, and the lighting mood.
///   {"type": "LevelScriptableObject", "name": "Level 3", "levelBackground": "levels/background_puddle",
///    "levelForeground": "levels/foreground_puddle", "lighting": "Evening",
///    "bugScriptableObjects": ["LadyBug", "LadyBug", "GoldenLadyBug"]}
class LevelScriptableObject : public Engine::Asset {
  ENGINE_TYPE_NAME(LevelScriptableObject)

 public:
  /// Where designers find it when creating a level, and a new one's name.
  static constexpr std::string_view MenuEntry = "Bug Game Data/Level Object";
  static constexpr std::string_view DefaultName = "Level Data";

  std::string levelBackground;
  std::string levelForeground;
  LightingType lighting = LightingType::Day;
  /// One entry per critter, in spawn order.
  std::vector<std::shared_ptr<CritterData>> bugScriptableObjects;

  /// Spawns one critter per entry, in order, from the object pool; an entry that cannot be
  /// spawned (no species, no scene object) is left out, logged.
  std::vector<Critter*> SpawnLevelBugs() const;

  void Describe(Engine::Fields& fields) override;
};
