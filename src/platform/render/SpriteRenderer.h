#pragma once

#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Component.h"

namespace Engine {

/// Draws one sprite at its object's transform. Drawers are ordered back to front by the
/// project's sorting layers, then by sorting order within a layer (higher in front).
class SpriteRenderer : public Component {
  ENGINE_TYPE_NAME(SpriteRenderer)

 public:
  std::string sprite;                  // art name under content/art/, without extension
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  void Describe(Fields& fields) override {
    fields("sprite", sprite)("sortingLayer", sortingLayer)("sortingOrder", sortingOrder)("flipX", flipX)(
        "flipY", flipY);
  }
};

}  // namespace Engine
