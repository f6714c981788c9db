#pragma once

#include "platform/anim/AnimatorStateInfo.h"
#include "platform/core/Asset.h"

namespace Engine {

class Animator;

/// A small piece of behaviour attached to an animator state in its controller's file:
///   "behaviours": [{"type": "ShakeOnEnter", "strength": 2}]
/// Register each type with TypeRegistry::AddAsset<T>(); it gives its settings in Describe
/// like any asset. Every Animator makes its own copies when it wakes, one per entry, so a
/// behaviour may keep state for its critter; the copies live as long as the Animator.
///
/// Callbacks, all during the animation phase of a frame or at once from Animator::Play, with
/// the animator, where the layer is, and the layer's place in the list:
///   OnStateEnter   when the state is entered (its time at 0);
///   OnStateUpdate  every frame the state plays on without leaving it;
///   OnStateMove    after every OnStateUpdate of that frame;
///   OnStateExit    when the state is left (its time where it ended).
/// A callback may set the animator's parameters (the transitions see them from the next
/// frame on) or call Play (which takes over at once: the rest of the state change it
/// interrupted is dropped). Keep no Animator reference past a callback: hold a Handle.
class StateMachineBehaviour : public Asset {
 public:
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
  virtual void OnStateMove(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
};

}  // namespace Engine
