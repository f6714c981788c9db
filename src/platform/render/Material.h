#pragma once

#include <string>

#include "platform/core/Asset.h"

namespace Engine {

/// How a drawer colours its pixels: a shader by name and a tint multiplied into the art.
/// A data asset, shared by every drawer that names it, alive for the whole run.
///   {"type": "Material", "name": "Glow", "tint": [1, 0.8, 0.2, 1], "shader": "Additive"}
class Material : public Asset {
  ENGINE_TYPE_NAME(Material)

 public:
  /// A colour with straight (not premultiplied) alpha; each channel from 0 to 1.
  struct Tint {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Tint&) const = default;
  };

  /// Opaque white leaves the art as drawn.
  Tint tint;
  /// The drawing program the renderer picks by this name.
  std::string shader = "Default";

  /// "tint" is [r, g, b, a], each from 0 to 1.
  void Describe(Fields& fields) override;
};

}  // namespace Engine
