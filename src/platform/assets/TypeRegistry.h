#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/core/Component.h"

namespace Engine {

/// The component and asset types content files may name in "type". Each layer of the game
/// registers its own types at start-up (explicitly: no static self-registration to lose).
class TypeRegistry {
 public:
  template <class T>
  void AddComponent() {
    components_[std::string(T::StaticTypeName)] = [] { return std::make_unique<T>(); };
  }
  template <class T>
  void AddAsset() {
    assets_[std::string(T::StaticTypeName)] = [] { return std::make_shared<T>(); };
  }

  /// A new component of the named type, or nullptr when no such type is registered.
  std::unique_ptr<Component> CreateComponent(std::string_view type) const;
  std::shared_ptr<Asset> CreateAsset(std::string_view type) const;
  bool HasComponent(std::string_view type) const;
  bool HasAsset(std::string_view type) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> components_;
  std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> assets_;
};

}  // namespace Engine
