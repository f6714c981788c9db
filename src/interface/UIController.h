#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class Panel;
}

/// The menu scene's interface: shows the main menu alone when it starts, and opens the
/// leaderboard screen on request.
class UIController : public Engine::Component {
  ENGINE_TYPE_NAME(UIController)

 public:
  /// The main menu panel (a Panel, shown alone among its sibling panels at start).
  Engine::Handle<Engine::Panel> MainMenuPanel;

  /// Opens the game services' leaderboard screen.
  void ShowLeaderboard();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
};
