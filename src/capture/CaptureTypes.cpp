#include "capture/CaptureTypes.h"

#include "capture/GameCursor.h"
#include "platform/assets/TypeRegistry.h"

void RegisterCaptureTypes(Engine::TypeRegistry& types) { types.AddComponent<GameCursor>(); }
