#pragma once

#include <memory>
#include <vector>

namespace Engine {

/// The tweening library's ease curves: each maps a tween's progress t in [0, 1] to how far
/// the value is along its way, 0 at t = 0 and exactly 1 at t = 1. The back, bounce, spring
/// and wobble kinds leave [0, 1] on the way (they overshoot and come back).
enum class EaseKind {
  Linear,
  In,         // slow start: t squared
  InStrong,   // a slower start: t to the fourth
  Out,        // slow finish
  OutStrong,  // a slower finish
  InOut,      // slow start and finish
  InBack,     // pulls back a little before going
  OutBack,    // overshoots a little and settles back
  InOutBack,  // both
  Bounce,     // drops and bounces to rest, like a ball landing
  Spring,     // overshoots and swings back in smaller and smaller swings
  Wobble,     // eases in and out with a quick side-to-side wobble that dies away
};

/// The value of an ease curve at t (clamped to [0, 1]).
float Evaluate(EaseKind kind, float t);

/// A curve given by keyframes (time, value), as a designer draws one: times rising within
/// [0, 1] as a tween uses them, values anything. Between keys it is a smooth cubic; at each
/// key the slope is the given tangent, or, when none is given, the slope between its
/// neighbours (flat at the first and last key). Before the first key it holds the first
/// value, after the last the last value.
class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool smooth = true;  // tangents worked out from the neighbours
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);

  float Evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;  // by rising time
};

/// What a tween eases by: one of the library's kinds, or a custom curve (which wins when set).
class EaseCurve {
 public:
  EaseCurve(EaseKind kind = EaseKind::Linear) : kind_(kind) {}  // NOLINT: a kind is a curve
  explicit EaseCurve(std::shared_ptr<const AnimationCurve> custom) : custom_(std::move(custom)) {}

  float operator()(float t) const;
  EaseKind kind() const { return kind_; }
  const AnimationCurve* custom() const { return custom_.get(); }

 private:
  EaseKind kind_ = EaseKind::Linear;
  std::shared_ptr<const AnimationCurve> custom_;
};

}  // namespace Engine
