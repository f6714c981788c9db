/*
 * Registers the playground and sandbox components, together with ScreenShake, which
 * PlaygroundHazard looks for in its world.
 */
#include "playground/PlaygroundTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "playground/PlaygroundDirector.h"
#include "playground/PlaygroundHazard.h"
#include "playground/PlaygroundTarget.h"
#include "playground/SandboxCaptureObject.h"
#include "playground/SandboxLineBreaker.h"
#include "playground/SandboxProbe.h"
#include "playground/ScreenShake.h"

// A component new to these scenes needs both its include and a line here.
void RegisterPlaygroundTypes(Engine::TypeRegistry& types) {
  types.AddComponent<PlaygroundDirector>();
  types.AddComponent<PlaygroundHazard>();
  types.AddComponent<PlaygroundTarget>();
  types.AddComponent<ScreenShake>();
  types.AddComponent<SandboxProbe>();
  types.AddComponent<SandboxCaptureObject>();
  types.AddComponent<SandboxLineBreaker>();
}
