#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Json.h"

namespace Engine {

/// A scene-object tree kept as content, copied into the scene on demand: its root object's
/// name, tag, layer, transform, components with their settings and children, as in a scene.
class Template : public Asset {
  ENGINE_TYPE_NAME(Template)

 public:
  /// The tree's description: the template file itself, less "type".
  const Json& spec() const { return spec_; }
  void SetSpec(Json spec) { spec_ = std::move(spec); }

 private:
  Json spec_ = Json::object();
};

}  // namespace Engine
