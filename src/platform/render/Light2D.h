#pragma once

#include <string>

#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace Engine {

/// A 2D light. A scene with no live light is drawn as it is; once it has one, the world (not
/// the interface) is multiplied by a light map: every global light's colour times intensity
/// everywhere, plus each local light added where it shines. That is how a level's mood reads
/// (day white, night dark blue, evening orange) and how a hit flashes red.
///   Global  lights the whole view evenly.
///   Point   a disc of `radius` world units around the object, fading out by `falloff`
///           (0 a hard edge, 1 fading all the way from the centre).
///   Sprite  light in the shape of a picture, at the object's transform (the picture's
///           natural world size times the object's scale).
class Light2D : public Component {
  ENGINE_TYPE_NAME(Light2D)

 public:
  enum class Type { Global, Point, Sprite };

  Type lightType = Type::Global;
  Color color = Color::white();
  float intensity = 1.0f;
  float radius = 3.0f;   // Point, world units
  float falloff = 1.0f;  // Point
  std::string sprite;    // Sprite

  void Describe(Fields& fields) override;
};

template <>
struct FieldCodec<Light2D::Type> : EnumCodecBase<Light2D::Type, FieldCodec<Light2D::Type>> {
  static constexpr std::pair<Light2D::Type, std::string_view> names[] = {
      {Light2D::Type::Global, "Global"}, {Light2D::Type::Point, "Point"}, {Light2D::Type::Sprite, "Sprite"}};
};

}  // namespace Engine
