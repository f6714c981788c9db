#pragma once

#include <memory>
#include <string_view>

#include "foundations/variables/GenericVariable.h"
#include "platform/render/Material.h"

/// A shared drawing material; content names a Material asset.
class MaterialVariable : public GenericVariable<std::shared_ptr<Engine::Material>> {
  ENGINE_TYPE_NAME(MaterialVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/MaterialVariable";
  static constexpr std::string_view DefaultNamePrefix = "mat_";
};
