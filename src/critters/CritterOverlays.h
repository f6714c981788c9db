#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/render/ScreenOverlay.h"

namespace Engine {
class Animator;
class AnimatorController;
class AnimatorOverrideController;
class RuntimeAnimatorController;
class SpriteRenderer;
class TextMesh;
}  // namespace Engine

class Critter;

// Small pieces on or under a critter that show its state; none changes the critter.

/// A health bar over a critter, drawn in screen pixels on top of the world: an empty bar
/// with the filled part clipped to the critter's share of hit points left. It sits on a child
/// of the critter.
class HealthBar : public Engine::ScreenOverlay {
  ENGINE_TYPE_NAME(HealthBar)

 public:
  float barDisplay = 0.0f;                  // the filled share, 0 to 1
  Engine::Vector2 pos{20.0f, 40.0f};        // the bar's top-left corner, screen pixels, y down
  float yOffset = 0.2f;                     // setting: pixels added downwards
  Engine::Vector2 size{60.0f, 20.0f};       // setting: pixels
  std::string emptyTex;                     // setting: art of the empty bar
  std::string fullTex;                      // setting: art of the full bar, the same shape
  Engine::Handle<Engine::GameObject> mainCamera;
  Engine::Handle<Critter> parentBug;

  /// Under every interface canvas: a won or lost panel covers the bars of critters still on
  /// the field.
  HealthBar() { overlayOrder = -1000; }

  void DrawOverlay(Engine::DrawList& list) override;
  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  /// `pos` for the bar's object where it is now, on the screen as it is now.
  void Place();
};

/// A ring round a critter that empties as its hit points go, turning from green to red. The
/// ring is the SpriteRenderer on the same object, drawn as a radial fill.
class HealthBarCircle : public Engine::Component {
  ENGINE_TYPE_NAME(HealthBarCircle)

 public:
  Engine::Handle<Engine::SpriteRenderer> healthbar;
  Engine::Handle<Critter> parentBug;
  Engine::Color fullHealthColor{0.0f, 1.0f, 0.0f, 1.0f};  // setting
  Engine::Color noHealthColor{1.0f, 0.0f, 0.0f, 1.0f};    // setting

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

/// A floating number over a critter, shown for a moment with a jolt, whiter for small
/// numbers and redder towards `softMaxCombo`. It stays upright while the critter turns.
class HitPointText : public Engine::Component {
  ENGINE_TYPE_NAME(HitPointText)

 public:
  float displayTime = 0.5f;  // setting, seconds
  float currentTimeActive = 0.0f;
  Engine::Handle<Engine::TextMesh> text;  // setting, or the label on the same object
  float softMaxCombo = 5.0f;                             // setting
  Engine::Color startColor = Engine::Color::white();     // setting
  Engine::Color endColor{1.0f, 0.0f, 0.0f, 1.0f};        // setting

  /// Shows `point` for displayTime seconds.
  void ShowHit(int point);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;
};

/// Swaps a critter's look for its species' milder one while the player has censoring
/// switched on (the preference `playerPrefsKey` above 0). It takes effect each time the
/// critter is switched on, so a change reaches critters at their next spawn.
class CritterCensor : public Engine::Component {
  ENGINE_TYPE_NAME(CritterCensor)

 public:
  /// The preference key of the settings screen's switch.
  static constexpr const char* defaultKey = "censorCritters";

  Engine::Handle<Engine::Animator> animator;  // setting: the critter's
  std::string playerPrefsKey = defaultKey;    // setting
  std::shared_ptr<Engine::AnimatorOverrideController> overrideController;  // the milder look
  std::shared_ptr<Engine::RuntimeAnimatorController> defaultController;    // the normal look

  bool IsCensored() const;
  /// The look to show now: the milder one when censored and there is one.
  std::shared_ptr<Engine::RuntimeAnimatorController> ChosenController() const;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};
