/*
 * Hands a type registry the component classes, the level asset class and the static events of the
 * game flow, in one straight run without conditions. Components and the asset go in by type alone,
 * while each event goes in as a text name beside the event object itself.
 */
#include "gameflow/GameflowTypes.h"

#include "gameflow/AudioManager.h"
#include "gameflow/GameManager.h"
#include "gameflow/InfiniteModeManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "gameflow/LightManager.h"
#include "gameflow/LightTweenScript.h"
#include "gameflow/LoopHint.h"
#include "gameflow/MusicManager.h"
#include "gameflow/MuteSwitch.h"
#include "gameflow/NewCritterCard.h"
#include "gameflow/PauseMenu.h"
#include "gameflow/PowerupManager.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterGameflowTypes(Engine::TypeRegistry& types) {
  types.AddComponent<AudioManager>();
  types.AddComponent<MusicManager>();
  types.AddComponent<LightManager>();
  types.AddComponent<LightTweenScript>();
  types.AddComponent<GameManager>();
  types.AddComponent<LevelManager>();
  types.AddComponent<InfiniteModeManager>();
  types.AddComponent<InfiniteModeMenu>();
  types.AddComponent<PowerupManager>();
  types.AddComponent<PauseMenu>();
  types.AddComponent<MuteSwitch>();
  types.AddComponent<NewCritterCard>();
  types.AddComponent<LoopHint>();
  types.AddAsset<LevelScriptableObject>();
  // The events are static members, so they can be registered before any manager exists. The name
  // is plain text that the compiler doesn't tie to the member: renaming the member leaves the old
  // name registered.
  types.AddEvent("HealthLostDelegate", GameManager::HealthLostDelegate);
  types.AddEvent("NoHealthDelegate", GameManager::NoHealthDelegate);
  types.AddEvent("CrittersJoined", GameManager::CrittersJoined);
  types.AddEvent("levelEnd", LevelManager::levelEnd);
  types.AddEvent("ClearArtifacts", LevelManager::ClearArtifacts);
  types.AddEvent("infiniteEnd", InfiniteModeManager::infiniteEnd);
  types.AddEvent("OnPowerupUsed", PowerupManager::OnPowerupUsed);
}
