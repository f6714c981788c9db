#pragma once

#include <string>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

class Critter;
class Spider;

/// The behaviour states of the critters' animation controllers. Much of a species'
/// behaviour lives in its controller: each state carries one of these, which moves or turns
/// the critter while the state plays, times its stay and sets the parameters that move the
/// controller on. The per-frame parts act only while the critter's behaviour runs
/// (`activeAI`), so nothing moves or counts during the walk-in or in the net.
///
/// Each behaviour finds its critter on the animator's own object at its first enter.
namespace CritterStates {

/// The critter on the animator's object, or nullptr.
Critter* CritterOf(Engine::Animator& animator);
/// Moves the critter along its up axis by `speed` world units a second this frame.
void MoveForward(Critter& critter, float speed);
/// Turns the critter so that its up axis points along d (d = 0 gives the turn 0).
void TurnToward(Critter& critter, Engine::Vector2 d);
/// Turns the critter to face the finger: the cursor's position seen from the critter unturned.
void FaceCursor(Critter& critter);

}  // namespace CritterStates

/// Holds the critter still.
class IdleState : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(IdleState)
};

/// Roams: a new random heading every 3 seconds (turned back when a probe 2 units ahead
/// leaves the field), forward at the critter's speed.
class WanderState : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(WanderState)

 public:
  static constexpr float decisionSeconds = 3.0f;
  static constexpr float distanceCheck = 2.0f;

  Engine::Vector2 newMovementDirection;
  float timeSinceLastDecision = 0.0f;
  Engine::Handle<Critter> critter;  // on the animator's own object

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;

 private:
  void PickDirection();
};

/// Runs away at twice the critter's speed; after 3 seconds it clears "Attack", which the
/// controller's transitions use to end the flight.
class FleeBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(FleeBehaviour)

 public:
  static constexpr float totalFleeTime = 3.0f;
  static constexpr float distanceCheck = 2.0f;

  Engine::Vector2 newMovementDirection;
  float runTime = 0.0f;
  Engine::Handle<Critter> critter;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;
};

/// The wind-up of a rolling charge: curls up ("RollingAnimation"), faces the finger, and
/// after `maxChargeTime` sets "Attack", which leads into the roll.
class ChargeBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(ChargeBehaviour)

 public:
  float chargeTime = 0.0f;
  float maxChargeTime = 0.1f;  // setting
  Engine::Handle<Critter> critter;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;
};

/// The roll: faces the finger once as it starts, then rolls straight on at
/// `attackMovementModifier` times the critter's speed; after `maxAttackTime` it clears
/// "Attack", "RollingAnimation" and "ChargeAttack" and the controller returns to walking.
class AttackBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(AttackBehaviour)

 public:
  Engine::Handle<Critter> critter;
  float maxAttackTime = 3.0f;           // setting
  float currentAttackTime = 0.0f;
  float attackMovementModifier = 3.0f;  // setting

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;
};

/// The fire ant's attack: four burning projectiles from the pool as the state starts, and
/// "Attack" cleared again after `attackTime`.
class RainFireBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(RainFireBehaviour)

 public:
  static constexpr int projectiles = 4;
  static constexpr std::string_view projectileTag = "ProjectileFire";

  Engine::Handle<Critter> critter;
  float attackTime = 0.0f;  // setting
  float currentTimer = 0.0f;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;
};

/// The spider's attack: entering it shoots one web.
class SpiderAttackBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(SpiderAttackBehaviour)

 public:
  Engine::Handle<Spider> spider;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
};

/// A timed switch for any state: after `TimeBeforeStateChange` seconds of running
/// behaviour, sets the bool `stateParameter` to `stateBool`.
class FlipFlop : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(FlipFlop)

 public:
  std::string stateParameter;         // setting
  bool stateBool = false;             // setting
  float TimeBeforeStateChange = 5.0f; // setting
  float currentTimer = 0.0f;
  Engine::Handle<Critter> critter;

  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
  void Describe(Engine::Fields& fields) override;
};
