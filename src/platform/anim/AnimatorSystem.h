#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/WorldService.h"

namespace Engine {

class Animator;
class World;

/// One world's animators, stepped once a frame in the world's animation phase (after Update
/// and the routines, before LateUpdate), in creation order, with the frame's game time
/// (Time::deltaTime(): a time scale of 0 holds them all). Made when the first Animator
/// wakes; see Animator for what one step does.
class AnimatorSystem final : public WorldService {
 public:
  explicit AnimatorSystem(World& world);
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  /// An Animator that just woke: it steps from the next animation phase on.
  void Track(Animator& animator);

 private:
  void StepAll();

  World& world_;
  int system_ = 0;  // the world's animation-phase system that steps them
  std::vector<Handle<Animator>> animators_;  // in creation order
  bool stale_ = false;  // an animator woke since the list was made
};

}  // namespace Engine
