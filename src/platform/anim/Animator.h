#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorParameterValues.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/RuntimeAnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {

class AnimatorController;
struct AnimatorTransition;
class SpriteRenderer;

/// Plays a controller's state machines on its object and shows the current frame on the
/// object's SpriteRenderer: its `sprite` becomes the frame of the last layer whose current
/// state has frames (later layers lie over earlier ones, as a face over a body).
///   {"type": "Animator", "controller": "LadyBugController", "speed": 1}
///
/// The AnimatorSystem steps every live animator once a frame, in the animation phase (after
/// Update and the routines, before LateUpdate), in creation order, with the frame's game
/// time. One step does, in this order:
///   1. a Play asked for while the animator was not live is done now (exit, then enter),
///      and each layer not playing yet enters its default state: OnStateEnter of that
///      state's behaviours;
///   2. each layer's time advances by the frame time x speed x the state's speed, and its
///      transitions are tried: any-state ones first, then the state's own, each list in
///      order; the first whose conditions all hold (and whose exit time, if it has one, is
///      reached) is taken, at most one per layer, and the triggers it tests are used up;
///   3. each layer, in order: if it took a transition, OnStateExit of the old state's
///      behaviours, then OnStateEnter of the new one's (which starts at time 0; sprites do
///      not blend); otherwise OnStateUpdate of the state's behaviours, then OnStateMove of
///      them all;
///   4. the sprite shows the current frame.
/// Behaviours are called in the order the state lists them. Since every layer's transitions
/// are chosen before any callback of the step, a parameter a behaviour sets is seen by the
/// transitions of the next frame. Play, and a Play made from a callback, exits and enters at
/// once; whatever the interrupted state change had left to do is dropped.
///
/// While it is not live (disabled, or its object off) an animator does not step and calls
/// no behaviour; switched on again it goes on where it was. A Play asked for meanwhile is
/// done at its next step. Speed 0 (or a time scale of 0) holds the frames and the exit
/// times; conditions still fire.
///
/// A parameter or state asked for by a name the controller does not have, or a setter of
/// another type than the parameter's, is a warning said once; the call does nothing.
class Animator final : public Component {
  ENGINE_TYPE_NAME(Animator)

 public:
  static constexpr float kFastestSpeed = 100.0f;

  /// Playback multiplier for every layer: 1 normal, 0 frozen; from 0 to kFastestSpeed (a
  /// negative one set from code reads as 0).
  float speed = 1.0f;

  /// The controller played, or nullptr.
  const std::shared_ptr<RuntimeAnimatorController>& controller() const { return controller_; }
  /// Plays another controller from its default states at the next step, every parameter at
  /// its default; the states playing are exited first (with their callbacks) when the
  /// animator is live. Not from a behaviour's callback.
  void SetController(std::shared_ptr<RuntimeAnimatorController> controller);

  /// Back to the start: every parameter at its default, every layer at its default state
  /// (entered afresh at the next step), fresh behaviour copies. A pooled critter reused for a
  /// new life starts this way, not in the middle of its last attack.
  void Rebind();
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  /// A Bool's value, or whether a Trigger is set; false for an unknown name.
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  /// Leaves the current state of the first layer that has a state of that name and enters
  /// it fresh, from its first frame (a state playing already starts again).
  void Play(std::string_view stateName);
  /// The same on the given layer (0 for the first).
  void Play(std::string_view stateName, int layer);

  /// How many layers the controller has; 0 without one.
  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// Where a layer is now: before the first step, its default state at time 0.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  /// The first behaviour of that type this animator made, over all layers and states, or
  /// nullptr; good as long as the animator and its controller are.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& layer : layers_) {
      for (const auto& state : layer.behaviours) {
        for (const auto& b : state) {
          if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
      }
    }
    return nullptr;
  }

  /// Settings: "controller" (an AnimatorController or AnimatorOverrideController by name)
  /// and "speed". Operations: SetBool, SetTrigger, ResetTrigger, SetInteger, SetFloat, Play.
  /// A dump shows each layer's state, normalized time and frame, and every parameter.
  void Describe(Fields& fields) override;

 protected:
  void Awake() override;

 private:
  friend class AnimatorSystem;

  /// One layer's place in its state machine, and this animator's own behaviours for it.
  struct LayerRun {
    int state = 0;                 // the current state's place in the layer's states
    double normalizedTime = 0.0;   // see AnimatorStateInfo
    bool entered = false;          // false until the first step (or Play) enters a state
    int pendingPlay = -1;          // a state Play asked for while not live
    int next = -1;                 // step 2's choice for step 3, or -1
    unsigned entries = 0;          // counts state entries, so a Play from a callback is seen
    unsigned nextEntries = 0;      // entries when next was chosen
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours;  // by state
  };

  /// One frame of play (see the order above); deltaTime in seconds of game time.
  void Step(float deltaTime);
  const AnimatorController* machine() const;
  /// Parameters to their defaults and every layer back to its default state, unentered.
  void Reset();
  void MakeBehaviours();
  void MakeBehaviour(std::size_t layer, std::size_t state, std::size_t index, const Json& entry);
  /// Exits the layer's current state (if one was entered) and enters `state`, with callbacks.
  void SwitchTo(std::size_t layer, int state);
  void UpdateState(std::size_t layer);
  const AnimatorTransition* ChooseTransition(std::size_t layer) const;
  AnimatorStateInfo Info(std::size_t layer) const;
  int FrameIndex(std::size_t layer) const;
  void ShowFrame();
  /// The parameter's place, or -1 with a warning said once when it is missing or of
  /// another type than `wanted` allows; `outcome` ends the warning ("SetBool does nothing").
  int ParameterFor(std::string_view name, std::string_view outcome, bool (*wanted)(AnimatorParameterType)) const;
  void Warn(std::string_view text) const;

  std::shared_ptr<RuntimeAnimatorController> controller_;
  AnimatorParameterValues parameters_;
  std::vector<LayerRun> layers_;
  Handle<SpriteRenderer> sprite_;
  bool awake_ = false;
  int callbacks_ = 0;  // > 0 while a behaviour's callback runs
};

}  // namespace Engine
