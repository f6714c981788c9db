/*
 * Decides at each enable, from an integer preference, whether the two pages show, and moves
 * between them by switching their objects. NextScreen only swaps pages and stores nothing, so
 * leaving on page two brings page one back at the next enable.
 */
#include "interface/TutorialHandler.h"

#include "gameflow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr const char* kTutorialKey = "tutorial";
}

void TutorialHandler::Describe(Engine::Fields& fields) {
  fields("tutorial1", tutorial1)("tutrial2", tutrial2);
  fields.Operation("NextScreen", &TutorialHandler::NextScreen);
  fields.Operation("TutDone", &TutorialHandler::TutDone);
}

void TutorialHandler::OnEnable() {
  // A missing key is written as 0 at once, so later enables take the stored path below.
  if (!Engine::PlayerPrefs::HasKey(kTutorialKey)) {
    Engine::PlayerPrefs::SetInt(kTutorialKey, 0);
    ShowFirstPage();
    return;
  }
  const int stored = Engine::PlayerPrefs::GetInt(kTutorialKey);
  if (stored == 1) {
    gameObject().SetActive(false);
  } else if (stored == 0) {
    ShowFirstPage();
  }
  // Any other value leaves the pages as they are.
}

void TutorialHandler::ShowFirstPage() {
  if (Engine::GameObject* page = tutorial1.Get()) page->SetActive(true);
  if (Engine::GameObject* page = tutrial2.Get()) page->SetActive(false);
}

void TutorialHandler::NextScreen() {
  if (Engine::GameObject* page = tutorial1.Get()) page->SetActive(false);
  if (Engine::GameObject* page = tutrial2.Get()) page->SetActive(true);
}

void TutorialHandler::TutDone() {
  const LevelManager* lm = LevelManager::Instance();
  // With no LevelManager, or maxPlayableLevel still at 0, the preference keeps its value and the
  // tutorial only closes.
  if (lm && lm->maxPlayableLevel > 0) Engine::PlayerPrefs::SetInt(kTutorialKey, 1);
  gameObject().SetActive(false);
}
