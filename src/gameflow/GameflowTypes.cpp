#include "gameflow/GameflowTypes.h"

#include "gameflow/LightManager.h"
#include "gameflow/LightTweenScript.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterGameflowTypes(Engine::TypeRegistry& types) {
  types.AddComponent<LightManager>();
  types.AddComponent<LightTweenScript>();
}
