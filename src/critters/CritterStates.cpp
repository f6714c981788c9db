/*
 * Drives critters from their animation controllers. A state's enter hook finds the critter or
 * spider on the animator's own object and keeps a handle to it; the critter states' update hooks
 * then return at once unless that handle holds and activeAI is set. Updates add up frame time,
 * move the critter along its up axis and set animator bools, which the controller's transitions
 * read. Those bools are shared with the critters' own code: FireAntCritter sets "Attack" and
 * RainFireBehaviour clears it. Headings come from SelfWandering, projectiles from ObjectPool.
 */
#include "critters/CritterStates.h"

#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/SelfWandering.h"
#include "critters/Spider.h"
#include "foundations/pool/ObjectPool.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

using Engine::Animator;
using Engine::AnimatorStateInfo;
using Engine::Vector2;

namespace CritterStates {

Critter* CritterOf(Animator& animator) { return animator.gameObject().GetComponent<Critter>(); }

// The step is speed times frame time: speed 2 over a 0.02 s frame moves 0.04 units. It follows the
// current rotation, so a state turns the critter before moving it.
void MoveForward(Critter& critter, float speed) {
  Engine::Transform& t = critter.transform();
  t.Translate(t.up() * (speed * Engine::Time::deltaTime()), Engine::Space::World);
}

void TurnToward(Critter& critter, Vector2 d) { critter.transform().SetRotation(SelfWandering::HeadingDegrees(d)); }

void FaceCursor(Critter& critter) {
  // The turn is zeroed first so that the cursor's local position is measured on unturned axes;
  // with the old turn left in, the angle would come out relative to it. For an unscaled critter
  // without a parent at (1, 1) and the cursor at (4, 1), the local point is (3, 0) and the turn is
  // -90 degrees.
  critter.transform().SetRotation(0.0f);
  const GameCursor* cursor = GameCursor::Instance();
  if (!cursor) return;  // no finger to face in this scene: the critter stays unturned
  TurnToward(critter, critter.transform().InverseTransformPoint(cursor->transform().position()));
}

}  // namespace CritterStates

namespace {

/// The critter on the animator's object, looked up once for this copy of the behaviour.
Critter* Cache(Engine::Handle<Critter>& cached, Animator& animator) {
  // A failed lookup leaves the handle empty, so the next enter tries again.
  if (!cached) {
    if (Critter* c = CritterStates::CritterOf(animator)) cached = c->handleAs<Critter>();
  }
  return cached.Get();
}

// The handle is tested before activeAI is read, so an empty one counts as not running.
bool Running(const Engine::Handle<Critter>& critter) { return critter && critter->activeAI; }

}  // namespace

// ---- WanderState -----------------------------------------------------------------------

void WanderState::Describe(Engine::Fields& fields) {
  fields.State("newMovementDirection", newMovementDirection);
  fields.State("timeSinceLastDecision", timeSinceLastDecision);
}

void WanderState::PickDirection() {
  // Dereferences the critter without a test: callers check Running first.
  newMovementDirection = SelfWandering::PickDirection(critter->transform().position(), distanceCheck);
  CritterStates::TurnToward(*critter, newMovementDirection);
  timeSinceLastDecision = 0.0f;
}

void WanderState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  // Entered while activeAI is off, the state keeps its old heading and count, and the first new
  // heading comes from OnStateUpdate once the count passes decisionSeconds.
  if (Running(critter)) PickDirection();
}

void WanderState::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  timeSinceLastDecision += Engine::Time::deltaTime();
  if (timeSinceLastDecision > decisionSeconds) PickDirection();
  CritterStates::MoveForward(*critter, critter->movementSpeed());
}

// ---- FleeBehaviour ---------------------------------------------------------------------

void FleeBehaviour::Describe(Engine::Fields& fields) {
  fields.State("newMovementDirection", newMovementDirection);
  fields.State("runTime", runTime);
}

void FleeBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  if (!Running(critter)) return;
  newMovementDirection = SelfWandering::PickDirection(critter->transform().position(), distanceCheck);
  CritterStates::TurnToward(*critter, newMovementDirection);
  runTime = 0.0f;
}

void FleeBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  runTime += Engine::Time::deltaTime();
  // Clearing the bool does not stop the flight here: the critter keeps moving at double speed, and
  // the bool is cleared again each frame, until the controller leaves the state.
  if (runTime > totalFleeTime) animator.SetBool("Attack", false);
  CritterStates::MoveForward(*critter, critter->movementSpeed() * 2.0f);
}

// ---- ChargeBehaviour -------------------------------------------------------------------

void ChargeBehaviour::Describe(Engine::Fields& fields) {
  fields("maxChargeTime", maxChargeTime);
  fields.State("chargeTime", chargeTime);
}

void ChargeBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  // Unlike the update, this reset and the curl-up do not wait for activeAI; only the count towards
  // the attack does.
  chargeTime = 0.0f;
  animator.SetBool("RollingAnimation", true);
  if (critter) CritterStates::FaceCursor(*critter);
}

void ChargeBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  chargeTime += Engine::Time::deltaTime();
  // The limit must be exceeded, not just reached: with 0.1 and frames of 0.03 s the count runs
  // 0.03, 0.06, 0.09, 0.12, and the fourth frame sets the bool.
  if (chargeTime > maxChargeTime) animator.SetBool("Attack", true);
}

// ---- AttackBehaviour -------------------------------------------------------------------

void AttackBehaviour::Describe(Engine::Fields& fields) {
  fields("maxAttackTime", maxAttackTime)("attackMovementModifier", attackMovementModifier);
  fields.State("currentAttackTime", currentAttackTime);
}

void AttackBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  currentAttackTime = 0.0f;
  if (critter) CritterStates::FaceCursor(*critter);
}

void AttackBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  currentAttackTime += Engine::Time::deltaTime();
  // Past the limit the same three values are written every frame until the controller leaves, and
  // the critter still moves in those frames. At movementSpeed 2 and the default modifier 3 it
  // rolls 6 units a second, about 18 units in the default 3 seconds.
  if (currentAttackTime > maxAttackTime) {
    animator.SetBool("Attack", false);
    animator.SetBool("RollingAnimation", false);
    animator.SetBool("ChargeAttack", false);
  }
  // The heading was fixed as the roll began: it rolls on straight, wherever the finger goes.
  CritterStates::MoveForward(*critter, critter->movementSpeed() * attackMovementModifier);
}

// ---- RainFireBehaviour -----------------------------------------------------------------

void RainFireBehaviour::Describe(Engine::Fields& fields) {
  fields("attackTime", attackTime);
  fields.State("currentTimer", currentTimer);
}

void RainFireBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  // The timer restarts before the early returns, so a missing critter or pool still leaves it at
  // 0.
  currentTimer = 0.0f;
  if (!critter) return;
  ObjectPool* pool = ObjectPool::Instance();
  if (!pool) return;
  const Engine::Transform& from = critter->transform();
  for (int i = 0; i < projectiles; ++i) {
    // A pool that has run dry skips this one; the others are still thrown.
    Engine::GameObject* fire = pool->GetPooledObject(projectileTag);
    if (!fire) continue;
    // Place and turn are set before the projectile is switched on, so it starts its flight from
    // the ant and not from where it was last used.
    fire->transform().SetPosition(from.position());
    fire->transform().SetRotation(from.rotation());
    fire->SetActive(true);
  }
}

void RainFireBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  currentTimer += Engine::Time::deltaTime();
  if (currentTimer > attackTime) {
    animator.SetBool("Attack", false);
    // Restarting the timer means "Attack" is cleared once per attackTime if the state plays on,
    // not in every later frame as in the other timed states.
    currentTimer = 0.0f;
  }
}

// ---- SpiderAttackBehaviour -------------------------------------------------------------

void SpiderAttackBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!spider) {
    if (auto* s = animator.gameObject().GetComponent<Spider>()) spider = s->handleAs<Spider>();
  }
  // There is no activeAI test here: each enter shoots, provided the object has a Spider.
  if (Spider* s = spider.Get()) s->WebAttack();
}

// ---- FlipFlop --------------------------------------------------------------------------

void FlipFlop::Describe(Engine::Fields& fields) {
  fields("stateParameter", stateParameter)("stateBool", stateBool)("TimeBeforeStateChange", TimeBeforeStateChange);
  fields.State("currentTimer", currentTimer);
}

void FlipFlop::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Cache(critter, animator);
  currentTimer = 0.0f;
}

void FlipFlop::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (!Running(critter)) return;
  currentTimer += Engine::Time::deltaTime();
  // The timer is not restarted here, so the bool is written again every frame until the state
  // ends, overriding other writers in the meantime.
  if (currentTimer > TimeBeforeStateChange) animator.SetBool(stateParameter, stateBool);
}
