#pragma once

#include "platform/core/reflection/FieldCodec.h"
#include "platform/tween/Ease.h"

namespace Engine {
class Fields;
}

/// Which ease curve a slide uses, as a setting embedded in interface components: one of the
/// library's curves by its number or name, or a custom curve drawn in content.
///   "tweenCurve": {"easeType": "OutBack"}
///   "tweenCurve": {"easeType": "Custom", "customCurve": [[0, 0], [0.7, 1.1], [1, 1]]}
struct TweenCurve {
  enum class EaseType {
    Linear = 0,
    In = 1,
    InBack = 2,
    InStrong = 3,
    Out = 4,
    OutBack = 5,
    OutStrong = 6,
    InOut = 7,
    InOutBack = 8,
    InOutStrong = 9,  // the strong ease-in, like InStrong: not a strong ease-in-out
    Bounce = 10,
    Spring = 11,
    Wobble = 12,
    Custom = 13,
  };

  EaseType easeType = EaseType::Linear;
  Engine::AnimationCurve customCurve;

  /// The curve easeType chooses.
  Engine::EaseCurve Curve() const;
  operator Engine::EaseCurve() const { return Curve(); }  // NOLINT: usable wherever a curve is

  void Describe(Engine::Fields& fields);
};

namespace Engine {
template <>
struct FieldCodec<TweenCurve::EaseType> : EnumCodecBase<TweenCurve::EaseType, FieldCodec<TweenCurve::EaseType>> {
  using E = TweenCurve::EaseType;
  static constexpr std::pair<E, std::string_view> names[] = {
      {E::Linear, "Linear"},   {E::In, "In"},           {E::InBack, "InBack"},
      {E::InStrong, "InStrong"}, {E::Out, "Out"},       {E::OutBack, "OutBack"},
      {E::OutStrong, "OutStrong"}, {E::InOut, "InOut"}, {E::InOutBack, "InOutBack"},
      {E::InOutStrong, "InOutStrong"}, {E::Bounce, "Bounce"}, {E::Spring, "Spring"},
      {E::Wobble, "Wobble"},   {E::Custom, "Custom"},
  };
};
}  // namespace Engine
