#pragma once

#include <string_view>

#include "foundations/variables/GenericVariable.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

/// A shared pointer at a scene object's transform, set while the game runs (a data asset
/// outlives every scene, so its content can only say null). Reads as none once the object
/// is destroyed.
class TransformVariable : public GenericVariable<Engine::Handle<Engine::Transform>> {
  ENGINE_TYPE_NAME(TransformVariable)

 public:
  /// Where designers find it when creating a variable asset, and the start of a new one's name.
  static constexpr std::string_view MenuEntry = "Variables/TransformVariable";
  static constexpr std::string_view DefaultNamePrefix = "transform_";

  /// Content may give only null: an object path in an asset would have no scene to look in.
  /// Dumps show the object's path.
  void Describe(Engine::Fields& fields) override;
};
