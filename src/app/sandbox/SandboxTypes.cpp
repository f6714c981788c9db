/*
 * Adds the sandbox components to the registry it is given, one AddComponent call per class, and
 * keeps nothing itself.
 */
#include "app/sandbox/SandboxTypes.h"

#include "app/sandbox/SandboxCaptureObject.h"
#include "app/sandbox/SandboxLineBreaker.h"
#include "app/sandbox/SandboxProbe.h"
#include "platform/assets/TypeRegistry.h"

void RegisterSandboxTypes(Engine::TypeRegistry& types) {
  types.AddComponent<SandboxProbe>();
  types.AddComponent<SandboxCaptureObject>();
  types.AddComponent<SandboxLineBreaker>();
}
