#pragma once

#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {
class Camera;
class GameObject;
class Button;
}  // namespace Engine

class Critter;

/// Carries caught critters off the field: for each one a net swoops up from below the
/// screen onto it, pauses, and drags net and critter down off the screen, after which the
/// critter is switched off (back to the object pool). Several nets may fly at once, one per
/// critter. While any net flies, two buttons are disabled so the player cannot leave in the
/// middle of a catch.
///
/// The nets are interface images placed in screen pixels (their pivot on the critter); all
/// are switched off at creation, and a net is free while it is off.
class CaptureNet : public Singleton<CaptureNet> {
  ENGINE_TYPE_NAME(CaptureNet)

 public:
  /// Seconds of each flight and of each wait.
  static constexpr float netAnimationSpeed = 0.75f;
  /// The pause between the net reaching the critter and dragging it away.
  static constexpr float dragDelay = 0.15f;
  /// The physics layer critters live on, restored once the net is done.
  static constexpr int critterLayer = 8;

  Engine::Handle<Engine::Camera> mainCamera;
  // Settings.
  std::vector<Engine::Handle<Engine::GameObject>> nets;
  Engine::Handle<Engine::Button> disableUntilComplete;
  Engine::Handle<Engine::Button> backButton;

  /// The net flight for one caught critter; the caller starts it on this component.
  Engine::Routine NetAnimation(Critter& critter);
  /// Starts NetAnimation for the critter here.
  void ActivateNet(Critter& critter);
  /// The first free net in list order, or nullptr when every one is flying.
  Engine::GameObject* GetCaptureNet() const;
  /// Whether a net is carrying this critter off now.
  bool IsCarrying(const Critter& critter) const;
  /// How many nets are flying now.
  int netsFlying() const { return flying_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  /// A net switched off mid-flight drops its critter off the field at once.
  void OnDisable() override;

 private:
  Engine::Routine Carry(Engine::Handle<Critter> critter);
  void SetButtonsInteractable(bool interactable) const;
  Engine::Vector2 ToScreen(Engine::Vector2 world) const;

  static void TakeOffField(Critter& critter);

  int flying_ = 0;
  std::vector<Engine::Handle<Critter>> carried_;  // the critters in the nets now
};
