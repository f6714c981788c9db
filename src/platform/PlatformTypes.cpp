#include "platform/PlatformTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& types) { types.AddComponent<SpriteRenderer>(); }

}  // namespace Engine
