#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/WorldService.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Button;
class World;
}  // namespace Engine

/// What Escape (a phone's back) does on the screen or popup this sits on: presses its back
/// button (with the button's own sound and calls), or, without one, makes its own calls. Of
/// every screen and popup showing, the one in front takes the key: a popup over a screen
/// closes first, and the screen goes back only once it is alone.
class BackKey : public Engine::Component {
  ENGINE_TYPE_NAME(BackKey)

 public:
  // Settings.
  /// Pressed as if tapped; a button that cannot be pressed now (not interactable, or
  /// hidden) makes the key do nothing here.
  Engine::Handle<Engine::Button> button;
  /// Called when there is no button.
  Engine::Hook onBack;

  /// Does what the key does here, as if it had been pressed.
  void Back();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Update() override;

 private:
  /// Which of the live back keys is drawn in front of the others.
  static BackKey* Frontmost(Engine::World& world);
};

/// The frame a world's Escape was last taken in, so one press does one thing.
struct BackKeyFrame final : Engine::WorldService {
  explicit BackKeyFrame(Engine::World&) {}
  std::int64_t taken = -1;
};
