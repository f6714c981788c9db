/*
 * Shows the main menu panel alone at start and then switches its object on; with no panel set, the
 * start does nothing. A leaderboard request only writes a warning to the log.
 */
#include "interface/UIController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Panel.h"

void UIController::Describe(Engine::Fields& fields) {
  fields("MainMenuPanel", MainMenuPanel);
  fields.Operation("ShowLeaderboard", &UIController::ShowLeaderboard);
}

void UIController::Start() {
  if (Engine::Panel* menu = MainMenuPanel.Get()) {
    menu->ShowAlone();
    menu->gameObject().SetActive(true);
  }
}

void UIController::ShowLeaderboard() {
  // The game services that own the leaderboard screen do not exist yet.
  Engine::Log::Warning("No leaderboard service is available to show the leaderboard");
}
