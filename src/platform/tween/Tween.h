#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTarget.h"

namespace Engine {

class Transform;

/// Which clock a tween follows.
enum class TweenTime {
  Game,  // game time: slowed and stopped by the time scale
  Real,  // real time: runs on while the game is paused
};

/// How a tween runs. Every field has a working default but the duration.
struct TweenSettings {
  /// Seconds from start to end (of one pass). Zero jumps to the end at the first update.
  float duration = 0.0f;
  /// Seconds to wait before starting; the value is taken as it is when the wait is over.
  float delay = 0.0f;
  EaseCurve ease = EaseKind::Linear;
  /// Further passes after the first, each from the start value again; 0 runs once.
  int loops = 0;
  TweenTime time = TweenTime::Game;
  /// Called once, after the end value is set, when the tween (with its loops) completes or
  /// is finished. Not called when it is stopped, cancelled or its target is destroyed.
  std::function<void()> onComplete;
};

/// The tweening library: values moved from where they are to an end value over time, run in
/// the world's tween phase (after the after-frame callbacks) by the current world's
/// TweenSystem. A newer tween of the same property on the same target stops the older one
/// when it starts running; a tween whose target is destroyed ends quietly, without its
/// completion. Every call returns a handle to stop, cancel or finish it.
class Tween {
 public:
  /// The object's world position.
  static TweenHandle Move(Transform& transform, Vector2 to, TweenSettings settings);
  /// The object's local position (relative to its parent).
  static TweenHandle MoveLocal(Transform& transform, Vector2 to, TweenSettings settings);
  /// The object's local scale.
  static TweenHandle Scale(Transform& transform, Vector2 to, TweenSettings settings);
  /// Any value of a target, through its getter and setter; `property` names it so that a
  /// newer tween of the same property replaces this one.
  static TweenHandle Value(TweenTarget target, std::string property, std::function<float()> get,
                           std::function<void(float)> set, float to, TweenSettings settings);
  /// A value from a given start rather than its current one (a light breathing between two
  /// intensities it chooses itself).
  static TweenHandle Value(TweenTarget target, std::string property, float from, float to,
                           std::function<void(float)> set, TweenSettings settings);
  static TweenHandle Vector(TweenTarget target, std::string property, std::function<Vector2()> get,
                            std::function<void(Vector2)> set, Vector2 to, TweenSettings settings);
  static TweenHandle Colour(TweenTarget target, std::string property, std::function<Color()> get,
                            std::function<void(Color)> set, Color to, TweenSettings settings);
  /// Shakes the object: offsets up to `strength` per axis (world units) about its local
  /// position, dying away over `duration`. An object that keeps still ends exactly where it
  /// was; one that something else moves meanwhile keeps that movement. The pattern is fixed,
  /// so the same cut shakes the same way every time, and draws nothing from the game's
  /// random numbers.
  static TweenHandle Shake(Transform& transform, Vector2 strength, float duration, TweenSettings settings = {});

  /// How many tweens the current world is running (waiting out their delay included).
  static int runningCount();
};

}  // namespace Engine
