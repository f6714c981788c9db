#include "platform/PlatformTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& types) {
  types.AddComponent<SpriteRenderer>();
  types.AddComponent<CircleCollider2D>();
  types.AddComponent<BoxCollider2D>();
  types.AddComponent<PolygonCollider2D>();
  types.AddComponent<Camera>();
  types.AddComponent<LineRenderer>();
  types.AddAsset<Material>();
}

}  // namespace Engine
