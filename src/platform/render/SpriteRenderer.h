#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace Engine {

/// Draws one picture from content/art at its object's transform: centred on the object,
/// turned with it, at the picture's natural world size (Art) times the object's scale.
class SpriteRenderer : public Renderer {
  ENGINE_TYPE_NAME(SpriteRenderer)

 public:
  std::string sprite;  // art name under content/art/, without extension; empty draws nothing
  Color color = Color::white();  // multiplies the picture's own colours
  bool flipX = false;
  bool flipY = false;
  /// Draws only `fillAmount` (0 to 1) of the picture, as a wedge turning clockwise from the
  /// top, always upright whatever the object's turn: a ring that empties as a critter's hit
  /// points go.
  bool radialFill = false;
  float fillAmount = 1.0f;

  /// The drawn size in world units: the picture's natural size times the object's scale.
  Vector2 worldSize() const;

  void Draw(DrawList& list, const WorldView& view) override;
  void Describe(Fields& fields) override;
};

}  // namespace Engine
