#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class UIPanelTween;

/// Pausing a game: a level or an endless run stops (game time stands still, the finger lets
/// go of the line) under the pause panel, which offers to resume, to restart, or to give up
/// after a confirmation. The in-game back button, Escape (through the back button) and P
/// open it, and so does the window losing the player's attention; P again resumes. It sits
/// on the in-game interface, which shows during every game.
class PauseMenu : public Engine::Component {
  ENGINE_TYPE_NAME(PauseMenu)

 public:
  // Settings.
  Engine::Handle<UIPanelTween> pausePanel;

  bool paused() const { return paused_; }
  /// Whether the game stands still, for the pause panel or for something shown over the
  /// game (a new critter's card).
  bool held() const { return holds_ > 0; }

  /// Stops the game being played and shows the panel; outside a game, or paused already,
  /// nothing happens.
  void Pause();
  /// Hides the panel and lets the game run on from where it stopped.
  void Resume();
  void TogglePause();
  /// Starts the same level (with the powerups armed for it) or a new endless run.
  void Restart();
  /// Ends the game as given up (the confirmation has been asked for by then).
  void GiveUp();
  /// Stops the game under something shown over it, without the pause panel; each Hold is
  /// undone by one Release, and the game runs again once none is left.
  void Hold();
  void Release();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnFocus(bool focused);

  bool paused_ = false;
  int holds_ = 0;           // the pause panel's and others', while the game stands still
  float timeScale_ = 1.0f;  // the time scale the pause stopped
};
