#include "app/sandbox/SandboxTypes.h"

#include "app/sandbox/SandboxProbe.h"
#include "platform/assets/TypeRegistry.h"

void RegisterSandboxTypes(Engine::TypeRegistry& types) { types.AddComponent<SandboxProbe>(); }
