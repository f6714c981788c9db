#pragma once

#include <string>

#include "gameflow/LightingType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
}

/// What lies behind a screen of the interface, put in place each time the screen is shown:
/// its own ground and frame under and over the field, its lighting mood, the menus' scrolling
/// garden on or off, and for the menus an empty field. A screen that leaves a game behind
/// (a menu opened from a won, lost or ended game) never shows that game's critters or
/// ground. A game still being played is never cleared: its critters stay.
class ScreenBackground : public Engine::Component {
  ENGINE_TYPE_NAME(ScreenBackground)

 public:
  // Settings.
  /// The picture under the field; empty leaves the one showing (a level's, the endless
  /// menu's own draw).
  std::string ground;
  /// The picture over the field's edges; empty leaves the one showing.
  std::string frame;
  /// Whether this screen has a lighting mood of its own, and which.
  bool setLighting = false;
  LightingType lighting = LightingType::Day;
  /// The menus' scrolling garden, switched on or off as `showBackdrop` says.
  Engine::Handle<Engine::GameObject> backdrop;
  bool showBackdrop = false;
  /// Takes the critters, webs and fire of a game that is over off the field.
  bool clearField = false;

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};
