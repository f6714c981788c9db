/*
 * Looks names up in two separate factory maps, so a component and an asset may share a name;
 * creating runs the stored factory for a fresh object, and an unknown name gives nullptr.
 */
#include "platform/core/reflection/TypeRegistry.h"

namespace Engine {

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view type) const {
  const auto it = components_.find(type);
  return it == components_.end() ? nullptr : it->second();
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(std::string_view type) const {
  const auto it = assets_.find(type);
  return it == assets_.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view type) const {
  return components_.find(type) != components_.end();
}

bool TypeRegistry::HasAsset(std::string_view type) const {
  return assets_.find(type) != assets_.end();
}

}  // namespace Engine
