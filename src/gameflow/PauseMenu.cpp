#include "gameflow/PauseMenu.h"

#include "capture/GameCursor.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "interface/UIPanelTween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"

namespace {
bool GameInProgress() {
  const GameManager* game = GameManager::Instance();
  return game && game->currentMode != GameModes::None;
}
}  // namespace

void PauseMenu::Describe(Engine::Fields& fields) {
  fields("pausePanel", pausePanel);
  fields.State("paused", paused_);
  fields.State("holds", holds_);
  fields.Operation("Pause", &PauseMenu::Pause);
  fields.Operation("Resume", &PauseMenu::Resume);
  fields.Operation("TogglePause", &PauseMenu::TogglePause);
  fields.Operation("Restart", &PauseMenu::Restart);
  fields.Operation("GiveUp", &PauseMenu::GiveUp);
}

void PauseMenu::OnEnable() { ListenWhileEnabled(Engine::Application::FocusChanged, &PauseMenu::OnFocus); }

void PauseMenu::OnDisable() {
  // The in-game interface never goes while the game stands still; if it does, the game must
  // not stay frozen.
  if (paused_) {
    paused_ = false;
    if (UIPanelTween* panel = pausePanel.Get()) panel->TweenHide();
  }
  if (holds_ > 0) {
    holds_ = 1;
    Release();
  }
}

void PauseMenu::Update() {
  if (Engine::Input::GetKeyDown(Engine::Key::P)) TogglePause();
}

void PauseMenu::OnFocus(bool focused) {
  // Away from the window the game cannot be watched: it waits, paused, until the player
  // resumes it. Coming back does not resume it on its own.
  if (!focused) Pause();
}

void PauseMenu::Hold() {
  if (holds_++ > 0) return;
  timeScale_ = Engine::Time::timeScale();
  Engine::Time::SetTimeScale(0.0f);
  if (GameCursor* cursor = GameCursor::Instance()) {
    // The stroke under way ends; the cursor keeps its list of critters for the resume.
    cursor->InputEnd();
    cursor->gameObject().SetActive(false);
  }
}

void PauseMenu::Release() {
  if (holds_ == 0 || --holds_ > 0) return;
  Engine::Time::SetTimeScale(timeScale_);
  if (GameCursor* cursor = GameCursor::Instance(); cursor && GameInProgress()) cursor->gameObject().SetActive(true);
}

void PauseMenu::Pause() {
  if (paused_ || !GameInProgress()) return;
  paused_ = true;
  Hold();
  if (UIPanelTween* panel = pausePanel.Get()) panel->TweenShow();
  Engine::Log::Info("Game paused");
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  Release();
  if (UIPanelTween* panel = pausePanel.Get()) panel->TweenHide();
  Engine::Log::Info("Game resumed");
}

void PauseMenu::TogglePause() {
  if (paused_) Resume();
  else Pause();
}

void PauseMenu::Restart() {
  Resume();
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (game->currentMode == GameModes::levels) {
    if (LevelManager* levels = LevelManager::Instance()) levels->RetryLevel();
  } else if (game->currentMode == GameModes::Infinite) {
    game->StartInfiniteMode();
  }
}

void PauseMenu::GiveUp() {
  Resume();
  if (GameManager* game = GameManager::Instance()) game->GiveUp();
}
