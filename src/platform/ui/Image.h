#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// A picture from content/art stretched over its element's rect, or a plain coloured rect
/// when it has no picture; optionally only partly filled (a timer ring, a progress bar).
class Image : public Graphic {
  ENGINE_TYPE_NAME(Image)

 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Radial360 };

  /// Art name under content/art/ without extension; empty draws a plain rect of `color`.
  std::string sprite;
  /// The `imageType` setting ("type" names the component in scene files).
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// How much of the picture a Filled image shows, 0..1 (values outside are clamped).
  float fillAmount = 1.0f;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Radial360: 0 bottom, 1 right,
  /// 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial360 only: which way the fill turns from its origin.
  bool fillClockwise = true;
  /// Shrinks the picture inside the rect to keep its natural proportions, aligned by the
  /// element's pivot.
  bool preserveAspect = false;

  void Draw(DrawList& list, float scaleFactor) override;
  void Describe(Fields& fields) override;

 private:
  Rect DrawnRect(Rect rect) const;
};

template <>
struct FieldCodec<Image::Type> : EnumCodecBase<Image::Type, FieldCodec<Image::Type>> {
  static constexpr std::pair<Image::Type, std::string_view> names[] = {{Image::Type::Simple, "Simple"},
                                                                       {Image::Type::Filled, "Filled"}};
};

template <>
struct FieldCodec<Image::FillMethod> : EnumCodecBase<Image::FillMethod, FieldCodec<Image::FillMethod>> {
  static constexpr std::pair<Image::FillMethod, std::string_view> names[] = {
      {Image::FillMethod::Horizontal, "Horizontal"}, {Image::FillMethod::Radial360, "Radial360"}};
};

}  // namespace Engine
