#pragma once

#include "platform/core/reflection/FieldCodec.h"
#include "platform/tween/Ease.h"

namespace Engine {

/// Ease kinds load from their names: "Linear", "InOut", "Bounce", ...
template <>
struct FieldCodec<EaseKind> : EnumCodecBase<EaseKind, FieldCodec<EaseKind>> {
  static constexpr std::pair<EaseKind, std::string_view> names[] = {
      {EaseKind::Linear, "Linear"},       {EaseKind::In, "In"},           {EaseKind::InStrong, "InStrong"},
      {EaseKind::Out, "Out"},             {EaseKind::OutStrong, "OutStrong"}, {EaseKind::InOut, "InOut"},
      {EaseKind::InBack, "InBack"},       {EaseKind::OutBack, "OutBack"}, {EaseKind::InOutBack, "InOutBack"},
      {EaseKind::Bounce, "Bounce"},       {EaseKind::Spring, "Spring"},   {EaseKind::Wobble, "Wobble"},
  };
};

/// A custom curve as content writes it: a list of keys, each [time, value] (smooth), or
/// {"time": t, "value": v, "inTangent": a, "outTangent": b} with its own slopes. Times are
/// read in order of their values; an empty list is an empty curve.
template <>
struct FieldCodec<AnimationCurve> {
  static bool Load(const Json& j, AnimationCurve& v, const FieldScope& s);
  static Json Dump(const AnimationCurve& v);
};

}  // namespace Engine
