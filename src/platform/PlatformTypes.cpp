#include "platform/PlatformTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& types) {
  types.AddComponent<SpriteRenderer>();
  types.AddAsset<Material>();
}

}  // namespace Engine
