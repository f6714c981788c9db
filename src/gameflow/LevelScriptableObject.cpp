/*
 * Describes a level's settings and turns its species list into spawned critters, leaving out
 * entries that give none.
 */
#include "gameflow/LevelScriptableObject.h"

#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void LevelScriptableObject::Describe(Engine::Fields& fields) {
  fields("levelBackground", levelBackground)("levelForeground", levelForeground)("lighting", lighting)(
      "bugScriptableObjects", bugScriptableObjects);
}

std::vector<Critter*> LevelScriptableObject::SpawnLevelBugs() const {
  std::vector<Critter*> spawned;
  for (const auto& species : bugScriptableObjects) {
    if (!species) {
      Engine::Log::Warning("The level " + name() + " lists a critter with no species");
      continue;
    }
    // A null from SpawnBug is dropped, so the result may be shorter than the list but holds no
    // null; callers use the pointers unchecked.
    if (Critter* critter = species->SpawnBug()) spawned.push_back(critter);
  }
  return spawned;
}
