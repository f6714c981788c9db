/*
 * Hands the playground's component classes to the type registry passed in; a new playground
 * component needs its own AddComponent line here to be registered with them.
 */
#include "app/playground/PlaygroundTypes.h"

#include "app/playground/PlaygroundDirector.h"
#include "app/playground/PlaygroundHazard.h"
#include "app/playground/PlaygroundTarget.h"
#include "app/playground/ScreenShake.h"
#include "platform/assets/TypeRegistry.h"

void RegisterPlaygroundTypes(Engine::TypeRegistry& types) {
  types.AddComponent<PlaygroundDirector>();
  types.AddComponent<PlaygroundHazard>();
  types.AddComponent<PlaygroundTarget>();
  types.AddComponent<ScreenShake>();
}
