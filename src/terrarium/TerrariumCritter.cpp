/*
 * Moves a critter through two alternating states, rest and walk, timed by one countdown. Starting
 * a state draws its random length and sets the animator's speed to 0 or 1. While walking, Update
 * chooses a heading, turns the transform towards it at a limited rate and advances along the
 * transform's own up direction, so paths curve. The bounds are the manager's area shrunk by the
 * margin, or practically endless without a manager.
 */
#include "terrarium/TerrariumCritter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"
#include "platform/random/Random.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumManager.h"

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The turn (degrees, counter-clockwise from up) of a direction.
float HeadingOf(Engine::Vector2 d) { return std::atan2(-d.x, d.y) * kDegrees; }

// The signed difference from one heading to another, -180 to 180.
float Difference(float from, float to) {
  // fmod keeps the sign of its first operand, so d lies between -360 and 360 and one correction is
  // enough. From 350 to 10 it is -340, then 20: the short way round.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
}  // namespace

void TerrariumCritter::Describe(Engine::Fields& fields) {
  fields("speed", speed)("turnSpeed", turnSpeed)("margin", margin)("restTime", restTime)("walkTime", walkTime);
  fields.State("walking", walking_);
}

void TerrariumCritter::Awake() {
  if (auto* a = gameObject().GetComponent<Engine::Animator>()) animator_ = a->handleAs<Engine::Animator>();
  if (auto* d = gameObject().GetComponent<TerrariumDecoration>()) decoration_ = d->handleAs<TerrariumDecoration>();
}

// Placed or restored, it first stays where it was put.
void TerrariumCritter::OnEnable() { StartRest(); }

void TerrariumCritter::StartRest() {
  walking_ = false;
  left_ = Engine::Random::Range(restTime.x, restTime.y);
  if (Engine::Animator* a = animator_.Get()) a->speed = 0.0f;
}

void TerrariumCritter::StartWalk() {
  walking_ = true;
  left_ = Engine::Random::Range(walkTime.x, walkTime.y);
  heading_ = transform().rotation() + Engine::Random::Range(-60.0f, 60.0f);
  wanderLeft_ = Engine::Random::Range(0.8f, 2.0f);
  if (Engine::Animator* a = animator_.Get()) a->speed = 1.0f;
}

void TerrariumCritter::Update() {
  const TerrariumDecoration* decoration = decoration_.Get();
  // Returning here also stops the countdown, so a rest does not run out in the hand. A new rest is
  // drawn only if the critter was walking when picked up.
  if (decoration && decoration->held) {
    if (walking_) StartRest();
    return;
  }
  const float dt = Engine::Time::deltaTime();
  const TerrariumManager* manager = TerrariumManager::Instance();
  Engine::Vector2 lo{-1e9f, -1e9f}, hi{1e9f, 1e9f};
  if (manager) {
    lo = manager->areaMin + Engine::Vector2{margin, margin};
    hi = manager->areaMax - Engine::Vector2{margin, margin};
  }
  const Engine::Vector2 p = transform().position();
  const bool outside = p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
  left_ -= dt;
  if (!walking_) {
    // Dropped outside the ground, it does not wait to come back.
    if (left_ <= 0.0f || outside) StartWalk();
    return;
  }
  // A walk whose time runs out outside the bounds goes on, and ends at the first update that finds
  // the critter inside.
  if (left_ <= 0.0f && !outside) {
    StartRest();
    return;
  }
  const Engine::Vector2 centre = (lo + hi) * 0.5f;
  wanderLeft_ -= dt;
  if (outside) {
    heading_ = HeadingOf(centre - p);
  } else if (wanderLeft_ <= 0.0f) {
    heading_ += Engine::Random::Range(-50.0f, 50.0f);
    wanderLeft_ = Engine::Random::Range(0.8f, 2.0f);
  }
  // Near the edge and heading out: it turns in towards the middle, give or take.
  const Engine::Vector2 ahead = p + transform().up() * (speed * 1.5f);
  // `ahead` is where 1.5 seconds of straight walking would lead, 0.525 units at the default speed.
  // This check comes after the wander choice and so overrides it, drawing a new offset on each
  // frame it applies.
  if (!outside && (ahead.x < lo.x || ahead.x > hi.x || ahead.y < lo.y || ahead.y > hi.y))
    heading_ = HeadingOf(centre - p) + Engine::Random::Range(-35.0f, 35.0f);
  // At 40 degrees a second and a frame of 0.02 seconds the turn is at most 0.8 degrees. A smaller
  // difference is taken whole, so the critter does not swing past its heading.
  const float turn = std::clamp(Difference(transform().rotation(), heading_), -turnSpeed * dt, turnSpeed * dt);
  transform().SetRotation(transform().rotation() + turn);
  Engine::Vector2 next = p + transform().up() * (speed * dt);
  // Clamping a critter that is outside would make it jump to the edge; left alone, it walks back.
  if (!outside) next = {std::clamp(next.x, lo.x, hi.x), std::clamp(next.y, lo.y, hi.y)};
  transform().SetPosition(next);
}
