#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far the back curves pull back: about a tenth of the way, which reads as a wind-up
// rather than a mistake.
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  // Four parabolic arcs, each a quarter as high as the one before: a ball dropped onto
  // the rest position.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(EaseKind kind, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return 1.0f;  // every curve ends exactly where it is going
  const float u = 1.0f - t;
  switch (kind) {
    case EaseKind::Linear: return t;
    case EaseKind::In: return t * t;
    case EaseKind::InStrong: return t * t * t * t;
    case EaseKind::Out: return 1.0f - u * u;
    case EaseKind::OutStrong: return 1.0f - u * u * u * u;
    case EaseKind::InOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case EaseKind::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case EaseKind::OutBack: return 1.0f + (kBack + 1.0f) * -u * u * u + kBack * u * u;
    case EaseKind::InOutBack: {
      const float c = kBack * 1.525f;
      const float s = 2.0f * t;
      return t < 0.5f ? s * s * ((c + 1.0f) * s - c) / 2.0f
                      : ((s - 2.0f) * (s - 2.0f) * ((c + 1.0f) * (s - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case EaseKind::Bounce: return OutBounce(t);
    case EaseKind::Spring:
      // A swing and a half around the end, dying away fast: the first overshoot is about an
      // eighth of the way, the next one too small to see.
      return 1.0f - std::exp(-5.0f * t) * std::cos(3.0f * kPi * t) * u;
    case EaseKind::Wobble: {
      // An ease in and out with three quick side-to-side swings laid over it, dying away.
      const float base = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
      return base + 0.12f * std::sin(6.0f * kPi * t) * u;
    }
  }
  return t;
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    Key& k = keys_[i];
    if (!k.smooth) continue;
    if (i == 0 || i + 1 == keys_.size()) {
      k.inTangent = k.outTangent = 0.0f;
      continue;
    }
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i + 1];
    const float span = b.time - a.time;
    k.inTangent = k.outTangent = span > 0.0f ? (b.value - a.value) / span : 0.0f;
  }
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;  // a curve with nothing drawn on it moves evenly
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
  const Key& b = *after;
  const Key& a = *(after - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // Cubic Hermite between the two keys, the tangents scaled to the span.
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

float EaseCurve::operator()(float t) const {
  if (custom_) {
    // A custom curve is read as drawn, except that its end is where the tween ends.
    return std::clamp(t, 0.0f, 1.0f) >= 1.0f && !custom_->empty() ? custom_->Evaluate(1.0f) : custom_->Evaluate(t);
  }
  return Evaluate(kind_, t);
}

}  // namespace Engine
