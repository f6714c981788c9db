#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Engine {

AnimatorSystem::AnimatorSystem(World& world)
    : world_(world), system_(world.AddFrameSystem(FramePhase::Animation, [this] { StepAll(); })) {}

AnimatorSystem::~AnimatorSystem() { world_.RemoveFrameSystem(system_); }

void AnimatorSystem::Track(Animator&) { stale_ = true; }

void AnimatorSystem::StepAll() {
  if (stale_) {
    // Wake order is not creation order (an object built off wakes when switched on), so the
    // list is taken from the world's, once per frame in which some animator woke.
    stale_ = false;
    animators_.clear();
    for (Animator* a : world_.FindObjectsOfType<Animator>(true)) animators_.push_back(a->handleAs<Animator>());
  }
  const float dt = Time::deltaTime();
  bool gone = false;
  // Animators woken by a behaviour during this pass step from the next frame on.
  for (const Handle<Animator>& handle : animators_) {
    Animator* a = handle.Get();
    if (!a) {
      gone = true;
    } else if (a->isActiveAndEnabled()) {
      a->Step(dt);
    }
  }
  if (gone) std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

}  // namespace Engine
