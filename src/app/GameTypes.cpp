#include "app/GameTypes.h"

#include "app/playground/PlaygroundTypes.h"
#include "app/sandbox/SandboxTypes.h"
#include "capture/CaptureTypes.h"
#include "foundations/FoundationTypes.h"
#include "platform/PlatformTypes.h"

void RegisterGameTypes(Engine::TypeRegistry& types) {
  Engine::RegisterPlatformTypes(types);
  RegisterFoundationTypes(types);
  RegisterCaptureTypes(types);
  RegisterSandboxTypes(types);
  RegisterPlaygroundTypes(types);
}
