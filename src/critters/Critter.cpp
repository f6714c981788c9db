/*
 * Runs a bug from waking to leaving the field. Awake finds the camera, collider, animator and
 * emitter that later steps rely on, Initialise copies a species on, and OnEnable starts the life
 * with the behaviour on and no combo. While activeAI is true, Update calls the species hook and
 * LateUpdate bounces the bug off the edges; WalkIn turns it on at its end. Closed loops raise the
 * combo and lower the hit points, and the loop that uses them up hands the bug to the net.
 */
#include "critters/Critter.h"

#include <algorithm>
#include <cmath>

#include "capture/CaptureNet.h"
#include "critters/CritterData.h"
#include "critters/CritterOverlays.h"
#include "critters/CritterReports.h"
#include "foundations/variables/BoolVariable.h"
#include "gameflow/AudioManager.h"
#include "gameflow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RuntimeAnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "services/AnalyticsManager.h"

using Engine::Vector2;

namespace {
constexpr Engine::Color kNoHealthColor{1, 0, 0, 1};
constexpr Engine::Color kFullHealthColor{0, 1, 0, 1};
constexpr int kSparksPerCombo = 7;
}  // namespace

void Critter::Describe(Engine::Fields& fields) {
  fields("doubleDamage", doubleDamage);
  fields.State("critterData", critterData ? critterData->name() : std::string());
  fields.State("currentHealthPoints", currentHealthPoints_);
  fields.State("maxHealthPoints", maxHealthPoints_);
  fields.State("currentCombo", currentCombo);
  fields.State("activeAI", activeAI);
  fields.State("movementSpeed", movementSpeed_);
  fields.State("golden", golden_);
  fields.State("objectWidth", objectWidth);
  fields.State("objectHeight", objectHeight_);
  fields.State("screenBounds", screenBounds_);
  fields.Operation("StopBugMovement", &Critter::StopBugMovement);
  fields.Operation("MoveCritterToPoint", &Critter::MoveCritterToPoint);
  fields.Operation("OnCaptureSuccess", &Critter::OnCaptureSuccess);
  fields.Operation("OnCaptureMiss", &Critter::OnCaptureMiss);
  fields.Operation("OnLineBreak", &Critter::OnLineBreak);
  fields.Operation("DeactiveBug", &Critter::DeactiveBug);
  fields.Operation("CameraShakeTweenFullCapture", &Critter::CameraShakeTweenFullCapture);
}

void Critter::Awake() {
  if (const Engine::Camera* camera = Engine::Camera::main()) {
    const Vector2 corner = camera->ScreenToWorldPoint(
        {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())});
    actualScreenBounds_ = corner;
    // With the corner at (9, 5) and a margin of 2 the bounds are (7, 3). They are used as -b to b
    // on both axes, which takes the camera to be centred on the world's origin.
    screenBounds_ = {corner.x - safeMovementBound, corner.y - safeMovementBound};
    mainCamera = camera->gameObject().handle();
  }
  if (const auto* collider = gameObject().GetComponent<Engine::Collider2D>()) {
    const Vector2 half = collider->bounds().extents();
    objectWidth = half.x;
    objectHeight_ = half.y;
  }
  if (auto* a = gameObject().GetComponent<Engine::Animator>()) animator = a->handleAs<Engine::Animator>();
  if (auto* p = gameObject().GetComponentInChildren<Engine::ParticleSystem>(true)) pS = p->handleAs<Engine::ParticleSystem>();
}

void Critter::OnEnable() {
  // The emitter only throws bursts; what is left of the last life's sparks goes.
  if (Engine::ParticleSystem* sparks = pS.Get()) sparks->Clear();
  // A pooled critter may have been switched off with its behaviour stopped or in mid-combo, so
  // both are reset here. Hit points are not: Initialise refills them.
  activeAI = true;
  if (Engine::Animator* a = animator.Get()) a->SetEnabled(true);
  currentCombo = 0;
}

// Needs Awake to have run, since the animator handle is found there; without it the species'
// controller and speed are not applied.
void Critter::Initialise(CritterData& data) {
  // Species are shared assets that live for the run; one made by hand (a test's) is only
  // pointed at.
  std::shared_ptr<CritterData> shared = std::static_pointer_cast<CritterData>(data.weak_from_this().lock());
  // The fallback is an aliasing pointer with no owner: it tests as set but keeps nothing alive, so
  // such a species must outlive the critter.
  critterData = shared ? std::move(shared) : std::shared_ptr<CritterData>(std::shared_ptr<CritterData>{}, &data);
  movementSpeed_ = data.movementSpeed;
  aggression = data.aggression;
  animatorSpeed = data.animatorSpeed;
  golden_ = data.golden;
  gameObject().SetName(data.name());
  // The cast cuts towards zero: 2.9 gives 2, and 0.5 gives 0, with which ShouldRemoveFromList is
  // true from the start.
  maxHealthPoints_ = currentHealthPoints_ = static_cast<int>(data.totalHealthPoints);
  Engine::Animator* a = animator.Get();
  if (a && data.critterAnimator && a->controller() != data.critterAnimator) {
    a->SetController(data.critterAnimator);
  } else if (a) {
    a->Rebind();  // a pooled critter starts its new life fresh, not mid-attack
  }
  // The look itself is chosen as the critter is switched on, by the censor switch.
  if (CritterCensor* censor = gameObject().GetComponent<CritterCensor>(); censor && data.censorController) {
    // CritterCensor::OnEnable chooses between these two, so they have to be in place before the
    // object is switched on.
    censor->overrideController = data.censorController;
    censor->defaultController = data.critterAnimator;
  }
  if (a) a->speed = animatorSpeed;
  BugInitialise();
}

std::string Critter::GetStatsName() const { return critterData ? critterData->objectName : std::string(); }

Vector2 Critter::GetVec2Position() { return transform().position(); }

// Leaves activeAI as it is. While that is true LateUpdate clamps the critter into the bounds at
// once, so a walk from beyond the edge needs StopBugMovement first, called after OnEnable, which
// turns the behaviour on.
void Critter::MoveCritterToPoint(Vector2 /*point*/) {
  if (Engine::Animator* a = animator.Get()) a->Play("Walk", 0);
  const Vector2 towardsCentre = Vector2::zero() - transform().position();
  // At the exact centre there is no direction to take, so the old heading stays.
  if (towardsCentre.SqrMagnitude() > 0.0f) transform().SetUp(towardsCentre);
  StartRoutine(WalkIn());
}

// Moves along the critter's own heading, about 3 s * 3.5 = 10.5 units in all, whatever the frame
// rate.
Engine::Routine Critter::WalkIn() {
  float timer = walkInSeconds;
  while (timer > 0.0f) {
    transform().Translate(transform().up() * (walkInSpeed * Engine::Time::deltaTime()), Engine::Space::World);
    auto endOfFrame = Engine::EndOfFrame();
    co_await endOfFrame;
    timer -= Engine::Time::deltaTime();
  }
  // Set before the hook, so that a species may switch it off again in OnAiActivate.
  activeAI = true;
  OnAiActivate();
}

void Critter::Update() {
  if (activeAI) BugUpdate();
}

void Critter::LateUpdate() {
  if (activeAI) KeepInsideBounds();
}

void Critter::KeepInsideBounds() {
  const Vector2 p = transform().position();
  const float w = objectWidth, h = objectHeight_;
  const Vector2 b = screenBounds_;
  Vector2 normal;
  // The normals point into the field. With b.x = 7 and w = 0.5 the left edge counts as passed
  // below -6.5, so the collider, not just its centre, stays inside.
  if (p.x < w - b.x) normal = {1, 0};
  else if (p.x > b.x - w) normal = {-1, 0};
  else if (p.y < h - b.y) normal = {0, 1};
  else if (p.y > b.y - h) normal = {0, -1};
  else return;
  // One axis is mirrored per frame, even in a corner; both are clamped.
  const Vector2 d = transform().up();
  // Mirrors the heading: past the right edge, (0.6, 0.8) with normal (-1, 0) has a dot product of
  // -0.6 and becomes (-0.6, 0.8).
  transform().SetUp(d - normal * (2.0f * Vector2::Dot(d, normal)));
  // std::clamp needs low <= high; a critter wider than the field sits in its middle.
  const auto clampAxis = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : 0.0f; };
  // A critter clamped exactly onto an edge no longer counts as past it, so the next frame does not
  // mirror the heading back outwards.
  transform().SetPosition({clampAxis(p.x, w - b.x, b.x - w), clampAxis(p.y, h - b.y, b.y - h)});
}

// With 10 hit points, successive loops leave 9, 8, 6 (from 6.5), 4, 2 (from 1.5) and -1. The
// result may be negative, so callers test for <= 0.
int Critter::HitPointsAfterLoop(int hitPoints, int combo, bool doubleDamage) {
  if (combo < 2) return hitPoints - 1;  // the first loop takes one, double damage or not
  const double damage = combo * static_cast<double>(damageEachComboLoop) * (doubleDamage ? 2.0 : 1.0);
  // Round half to even (8.5 gives 8, 7.5 gives 8): the default rounding mode of nearbyint.
  return static_cast<int>(std::nearbyint(hitPoints - damage));
}

void Critter::OnCaptureSuccess() {
  // Counted before the damage, so the first loop of a stroke is combo 1.
  ++currentCombo;
  if (Engine::Animator* a = animator.Get()) a->SetTrigger("Stunned");
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBugDamageSounds();
  BugCapture();
  Engine::Tween::Shake(transform(), {0.15f, 0.15f}, 0.2f);

  // A missing doubleDamage setting counts as switched off.
  currentHealthPoints_ =
      HitPointsAfterLoop(currentHealthPoints_, currentCombo, doubleDamage && doubleDamage->Value());
  if (currentHealthPoints_ <= 0) {
    // Listeners run before the critter leaves the game's active list and before BugDie.
    critterCaptureDelegate.Raise(this);
    if (GameManager* game = GameManager::Instance()) game->RemoveFromActiveCritterList(this);
    StopAllRoutines();  // a walk-in cut short never switches the behaviour on
    if (CaptureNet* net = CaptureNet::Instance()) {
      // Started on the net, so the routine is not among those the critter's own StopAllRoutines
      // ends.
      net->StartRoutine(net->NetAnimation(*this));
    } else {
      // No net in this scene: the critter leaves the field at once.
      DeactiveBug();
    }
    // Without a net the object is already inactive when this hook runs.
    BugDie();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySuccessNoise();
  }

  if (Engine::ParticleSystem* sparks = pS.Get()) {
    // An overkill leaves negative points, hence the clamp below; 2 of 5 points give 0.4, a colour
    // of (0.6, 0.4, 0).
    const float health = maxHealthPoints_ > 0 ? static_cast<float>(currentHealthPoints_) / static_cast<float>(maxHealthPoints_) : 0.0f;
    sparks->startColor = Engine::Color::Lerp(kNoHealthColor, kFullHealthColor, std::clamp(health, 0.0f, 1.0f));
    // The burst grows with the combo: the third loop throws 21 sparks.
    sparks->Emit(kSparksPerCombo * currentCombo);
  }
}

void Critter::OnCaptureMiss() {
  // The stroke is over: its combo may be the best of the run.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SubmitCombo(currentCombo);
  // Cleared after it is submitted; the next stroke's first loop takes one hit point again.
  currentCombo = 0;
}

// The delegate comes last, so its listeners see the game after the damage was taken.
void Critter::OnLineBreak() {
  CritterReports::BugDidDamage.Raise(gameObject().tag());
  BugLineBreak();
  if (GameManager* game = GameManager::Instance()) game->TakeDamage();
  critterDealDamageDelegate.Raise(this);
}

void Critter::DeactiveBug() {
  // Detached first, so the critter does not stay tied to whatever carried it.
  transform().SetParent(nullptr);
  gameObject().SetActive(false);
}

void Critter::CameraShakeTweenFullCapture() {
  if (Engine::GameObject* camera = mainCamera.Get()) Engine::Tween::Shake(camera->transform(), {0.3f, 0.3f}, 0.2f);
}
