#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// A label laid out inside its element's rect, centred vertically.
class Text : public Graphic {
  ENGINE_TYPE_NAME(Text)

 public:
  std::string text;  // UTF-8; "\n" starts a new line; empty draws nothing
  /// Type size in canvas units; the canvas scale (and any scale on the element) applies.
  float fontSize = 36.0f;
  bool bold = false;
  TextAlign alignment = TextAlign::Left;

  void Draw(DrawList& list, float scaleFactor) override;
  void Describe(Fields& fields) override;
};

template <>
struct FieldCodec<TextAlign> : EnumCodecBase<TextAlign, FieldCodec<TextAlign>> {
  static constexpr std::pair<TextAlign, std::string_view> names[] = {
      {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
};

}  // namespace Engine
