#include "gameflow/GameflowTypes.h"

#include "gameflow/AudioManager.h"
#include "gameflow/LightManager.h"
#include "gameflow/LightTweenScript.h"
#include "gameflow/MusicManager.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterGameflowTypes(Engine::TypeRegistry& types) {
  types.AddComponent<AudioManager>();
  types.AddComponent<MusicManager>();
  types.AddComponent<LightManager>();
  types.AddComponent<LightTweenScript>();
}
