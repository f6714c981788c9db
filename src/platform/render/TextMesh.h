#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace Engine {

/// A label in the world, centred on its object: a number floating over a critter. It stays
/// upright on the screen whatever its object's turn, and scales with the object.
class TextMesh : public Renderer {
  ENGINE_TYPE_NAME(TextMesh)

 public:
  std::string text;             // UTF-8; empty draws nothing
  float characterSize = 0.5f;   // world units of the type's height, before the object's scale
  Color color = Color::white();
  bool bold = true;

  void Draw(DrawList& list, const WorldView& view) override;
  void Describe(Fields& fields) override;
};

}  // namespace Engine
