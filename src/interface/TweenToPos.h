#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class GameObject;
}

/// Moves its object to a point (world units; screen pixels for an interface element), and can
/// hold it there a while and slide it back: the critter-unlock pop-up coming in, staying, and
/// going.
class TweenToPos : public Engine::Component {
  ENGINE_TYPE_NAME(TweenToPos)

 public:
  float delay = 0.0f;     // seconds before every move starts
  float duration = 3.0f;  // seconds of every move
  /// The ease of every move (a curve drawn in content; an empty one moves evenly).
  Engine::AnimationCurve curve;
  Engine::TweenHandle currentTween;

  /// Moves to the target object's position as it is now; a move in progress is finished
  /// first (it jumps to its end).
  void StartTween(Engine::GameObject& target);
  void StartTween(Engine::Vector2 point);
  /// Moves to targetPoint, then once there waits waitTime seconds of game time and moves to
  /// targetPosition.
  void StartTimedTween(Engine::Vector2 targetPoint, float waitTime, Engine::Vector2 targetPosition);
  Engine::Routine SlideBack(float waitTime, Engine::Vector2 targPos);

  void Describe(Engine::Fields& fields) override;

 private:
  Engine::TweenHandle MoveTo(Engine::Vector2 point, Engine::TweenSettings settings);
  unsigned moves_ = 0;  // moves started, so that a move's completion knows if it is the latest
};
