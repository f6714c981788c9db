#pragma once

#include "capture/ILineBreaker.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class Animator;
}

/// What webs and fire have in common: pooled hazards that cut the line (a life lost) where
/// it touches them, and go back to the pool after a while, or when a level is set up.
class LineHazard : public Engine::Component, public ILineBreaker {
 public:
  Engine::Handle<Engine::Animator> animator;  // the hazard's own, found as it wakes
  float currentTimeActive = 0.0f;             // seconds since it last left the pool

  /// Back to the pool.
  void Clear();

 protected:
  /// Finds its animator; for its whole life it goes back to the pool with every level set-up.
  void Awake() override;
  /// A hazard from the pool starts over: its clock from 0, its animator from its first state.
  void OnEnable() override;
  /// Counts this frame's time; true, and back in the pool, once past `fadeTime`.
  bool FadedAfter(float fadeTime);
  /// The life a cut line costs the player.
  static void CostALife();
};
