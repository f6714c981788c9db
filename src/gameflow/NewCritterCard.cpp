#include "gameflow/NewCritterCard.h"

#include <algorithm>
#include <string>

#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "gameflow/GameManager.h"
#include "gameflow/PauseMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
std::string SeenKey(const CritterData& species) { return "critterIntro_" + species.objectName; }
}  // namespace

void NewCritterCard::Describe(Engine::Fields& fields) {
  fields("card", card)("titleText", titleText)("messageText", messageText)("picture", picture)("pauseMenu",
                                                                                              pauseMenu);
  fields.State("showing", showing_);
  fields.State("waiting", waiting_.size());
  fields.Operation("Dismiss", &NewCritterCard::Dismiss);
}

void NewCritterCard::OnEnable() {
  ListenWhileEnabled(GameManager::CrittersJoined, &NewCritterCard::OnCrittersJoined);
  // A game begins by handing its critters over and then showing the in-game interface:
  // those already in play are looked at as it shows.
  OnCrittersJoined();
}

void NewCritterCard::OnDisable() {
  // The game left (a give-up, a level won at once): the card goes with it.
  if (showing_) Dismiss();
  waiting_.clear();
}

void NewCritterCard::OnCrittersJoined() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  for (const Critter* critter : game->GetActiveCritterArray()) {
    const std::shared_ptr<CritterData>& species = critter->critterData;
    if (!species || species->introText.empty()) continue;
    if (std::find(waiting_.begin(), waiting_.end(), species) != waiting_.end()) continue;
    if (Engine::PlayerPrefs::GetInt(SeenKey(*species), 0) == 1) continue;
    waiting_.push_back(species);
  }
  if (!showing_) ShowNext();
}

void NewCritterCard::ShowNext() {
  if (waiting_.empty()) return;
  const std::shared_ptr<CritterData> species = waiting_.front();
  waiting_.erase(waiting_.begin());
  // Seen once it shows: a game closed over the card does not show it again.
  Engine::PlayerPrefs::SetInt(SeenKey(*species), 1);
  if (Engine::Text* title = titleText.Get()) title->text = species->displayName;
  if (Engine::Text* message = messageText.Get()) message->text = species->introText;
  if (Engine::Image* image = picture.Get()) image->sprite = species->introPicture;
  if (Engine::GameObject* shown = card.Get()) shown->SetActive(true);
  if (PauseMenu* pause = pauseMenu.Get()) pause->Hold();
  showing_ = true;
  Engine::Log::Info("New critter: " + species->displayName);
}

void NewCritterCard::Dismiss() {
  if (!showing_) return;
  showing_ = false;
  if (Engine::GameObject* shown = card.Get()) shown->SetActive(false);
  if (PauseMenu* pause = pauseMenu.Get()) pause->Release();
  if (isActiveAndEnabled()) ShowNext();
}
