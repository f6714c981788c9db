#pragma once

#include <memory>

#include "capture/ICaptureObject.h"
#include "capture/ILineBreaker.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine

class BoolVariable;
class CritterData;

/// One bug on the play field, the base of every species. It owns the bug's hit points and
/// capture combo, keeps it inside the visible field, walks a freshly spawned bug in from
/// beyond the edge, and answers the finger: a loop around it takes hit points (more for
/// loops closed one after another in the same stroke) until it is caught and the net carries
/// it off; the line touching it costs the player a life. Species fill in six hooks.
///
/// The animator on the same object needs a state "Walk" and a trigger "Stunned"; a particle
/// emitter on the object or below it throws the hit sparks.
class Critter : public Engine::Component, public ICaptureObject, public ILineBreaker {
 public:
  using OnCritterCaptureDelegate = Engine::Event<Critter*>;
  using OnCritterDealDamage = Engine::Event<Critter*>;
  /// Raised with the critter when its hit points reach zero.
  static inline OnCritterCaptureDelegate critterCaptureDelegate;
  /// Raised with the critter after it cut the line.
  static inline OnCritterDealDamage critterDealDamageDelegate;

  /// Margin between the screen edge and the roaming bounds, world units.
  static constexpr float safeMovementBound = 2.0f;
  /// Hit points per combo step once the combo is 2 or more.
  static constexpr float damageEachComboLoop = 0.5f;
  /// How long the walk-in lasts and how fast it goes: from 2 units beyond the visible edge
  /// a critter is well inside the field after it.
  static constexpr float walkInSeconds = 3.0f;
  static constexpr float walkInSpeed = 3.5f;

  /// The roaming bounds (bx, by): a critter roams from -bx to bx and -by to by. Shared by
  /// every critter; the last one created sets it from the camera.
  static Engine::Vector2 screenBounds() { return screenBounds_; }
  /// The world position of the screen's top-right corner.
  static Engine::Vector2 actualScreenBounds() { return actualScreenBounds_; }

  // Settings.
  /// The shared double-damage switch the powerups set.
  std::shared_ptr<BoolVariable> doubleDamage;

  // State.
  Engine::Handle<Engine::Animator> animator;
  Engine::Handle<Engine::GameObject> mainCamera;
  Engine::Handle<Engine::ParticleSystem> pS;
  /// Half the width and height of the critter's collider.
  float objectWidth = 0.0f;
  float objectHeight() const { return objectHeight_; }
  /// Consecutive closed loops of the current stroke that enclosed this critter.
  int currentCombo = 0;
  /// Whether the critter's own behaviour runs (species hook, behaviour states, edge bounce).
  bool activeAI = true;
  Engine::Vector2 nextAttackPoint;
  std::shared_ptr<CritterData> critterData;
  float aggression = 0.0f;
  float movementSpeed() const { return movementSpeed_; }
  float animatorSpeed = 0.0f;
  bool golden() const { return golden_; }
  int currentHealthPoints() const { return currentHealthPoints_; }
  int maxHealthPoints() const { return maxHealthPoints_; }

  /// Copies the species onto this critter: fresh hit points, its animations, its speeds.
  void Initialise(CritterData& data);
  void StopBugMovement() { activeAI = false; }
  /// Walks the critter in towards the centre of the screen for a few seconds, then switches
  /// its behaviour on. The heading is always the centre; `point` is where callers aim, which
  /// is the centre too.
  void MoveCritterToPoint(Engine::Vector2 point);
  bool IsAIActive() const { return activeAI; }
  /// The species key of the catch statistics.
  std::string GetStatsName() const;
  void SetAttackPoint(Engine::Vector2 point) { nextAttackPoint = point; }
  /// For the species' animations: takes the critter off the field.
  void DeactiveBug();
  /// For the species' animations: a small jolt of the camera.
  void CameraShakeTweenFullCapture();

  // What the finger does to it.
  void OnCaptureSuccess() final;
  void OnCaptureMiss() final;
  Engine::Transform& GetTransform() final { return transform(); }
  bool ShouldRemoveFromList() final { return currentHealthPoints_ <= 0; }
  Engine::Vector2 GetVec2Position() final;
  void OnLineBreak() final;

  /// A loop's damage: the first loop of a stroke takes 1 hit point, later ones half the
  /// combo count (twice that with double damage), rounded half to even. Returns the hit
  /// points left.
  static int HitPointsAfterLoop(int hitPoints, int combo, bool doubleDamage);

  void Describe(Engine::Fields& fields) override;

 protected:
  // The species hooks.
  /// After the species is copied on, at every spawn.
  virtual void BugInitialise() = 0;
  /// Every frame while the behaviour runs.
  virtual void BugUpdate() = 0;
  /// When caught.
  virtual void BugDie() = 0;
  /// On every loop around it, before the damage.
  virtual void BugCapture() = 0;
  /// When it cut the line.
  virtual void BugLineBreak() = 0;
  /// Once, when the walk-in ends and the behaviour starts.
  virtual void OnAiActivate() = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  /// The edge bounce: the heading mirrored off the first edge passed, the position clamped
  /// back inside the roaming bounds.
  void KeepInsideBounds();

 private:
  Engine::Routine WalkIn();

  static inline Engine::Vector2 screenBounds_;
  static inline Engine::Vector2 actualScreenBounds_;

  float objectHeight_ = 0.0f;
  float movementSpeed_ = 0.0f;
  bool golden_ = false;
  int currentHealthPoints_ = 0;
  int maxHealthPoints_ = 0;
};
