#include "gameflow/PowerupManager.h"

#include <array>

#include "foundations/variables/BoolVariable.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "persistence/ProjectPreferencesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/Wallet.h"

namespace {

void Show(const std::vector<Engine::Handle<Engine::Text>>& labels, int count) {
  for (const auto& label : labels)
    if (Engine::Text* text = label.Get()) text->text = std::to_string(count);
}

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void PowerupManager::Describe(Engine::Fields& fields) {
  fields("gems", gems)("doubleDamageAmountText", doubleDamageAmountText)("reinforcedNetAmountText", reinforcedNetAmountText)(
      "continueCreditAmountText", continueCreditAmountText)("doubleDamage", doubleDamage)("reinforcedNet", reinforcedNet)(
      "ddActiveText", ddActiveText)("rnActiveText", rnActiveText)("sucessfullPurchase", sucessfullPurchase)(
      "unsucessfullPurchase", unsucessfullPurchase)("sucessIcons", sucessIcons)("unsucessfullIcons", unsucessfullIcons)(
      "doubleDamageButton", doubleDamageButton)("reinforcedNetButton", reinforcedNetButton)("continueButton", continueButton);
  fields.State("doubleDamageAmount", doubleDamageAmount);
  fields.State("reinforcedNetAmount", reinforcedNetAmount);
  fields.State("continueCreditAmount", continueCreditAmount);
  fields.Operation("DoubleDamage", &PowerupManager::DoubleDamage);
  fields.Operation("ReinforcedNet", &PowerupManager::ReinforcedNet);
  fields.Operation("ContinueCredit", &PowerupManager::ContinueCredit);
  fields.Operation("BuyDoubleDamage", &PowerupManager::BuyDoubleDamage);
  fields.Operation("BuyReinforcedNet", &PowerupManager::BuyReinforcedNet);
  fields.Operation("BuyContinueCredit", &PowerupManager::BuyContinueCredit);
  fields.Operation("ButtonHandler", &PowerupManager::ButtonHandler);
  fields.Operation("ClosePopup", &PowerupManager::ClosePopup);
  fields.Operation("ShowContinue", &PowerupManager::ShowContinue);
  fields.Operation("UpdateConsumablesText", &PowerupManager::UpdateConsumablesText);
}

void PowerupManager::Start() {
  if (ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance(); progress && !progress->currentlyLoadedData)
    progress->LoadData();
  StartRoutine(DataLoaded());
}

Engine::Routine PowerupManager::DataLoaded() {
  auto wait = Engine::WaitSeconds(0.5f);
  co_await wait;
  if (ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance(); progress && progress->currentlyLoadedData) {
    doubleDamageAmount = progress->currentlyLoadedData->doubleDamageOwned;
    reinforcedNetAmount = progress->currentlyLoadedData->reinforcedNetOwned;
    continueCreditAmount = progress->currentlyLoadedData->continueCreditOwned;
  }
  RefreshLabels();
}

void PowerupManager::RefreshLabels() {
  Show(doubleDamageAmountText, doubleDamageAmount);
  Show(reinforcedNetAmountText, reinforcedNetAmount);
  Show(continueCreditAmountText, continueCreditAmount);
}

void PowerupManager::SaveCounts() {
  ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance();
  if (!progress) return;
  std::optional<SaveDataClass>& record = progress->GetLoadedData();
  if (!record) return;
  record->doubleDamageOwned = doubleDamageAmount;
  record->reinforcedNetOwned = reinforcedNetAmount;
  record->continueCreditOwned = continueCreditAmount;
  progress->SaveData();
}

void PowerupManager::DoubleDamage() {
  if (doubleDamageAmount <= 0) return;
  --doubleDamageAmount;
  Show(doubleDamageAmountText, doubleDamageAmount);
  if (doubleDamage) doubleDamage->SetValue(true);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    const LevelManager* levels = LevelManager::Instance();
    analytics->powerupUsed("doubleDamage", static_cast<std::uint8_t>(levels ? levels->currentLevelNumber : 0));
  }
  SaveCounts();
  if (!OnPowerupUsed.Empty()) OnPowerupUsed.Raise("doubleDamage");
}

void PowerupManager::ReinforcedNet() {
  if (reinforcedNetAmount <= 0) return;
  --reinforcedNetAmount;
  Show(reinforcedNetAmountText, reinforcedNetAmount);
  if (GameManager* game = GameManager::Instance()) game->ActivateReinforcedNet();
  SetActive(rnActiveText, true);
  if (Engine::Button* button = reinforcedNetButton.Get()) button->interactable = false;
  if (reinforcedNet) reinforcedNet->SetValue(true);
  SaveCounts();
  if (!OnPowerupUsed.Empty()) OnPowerupUsed.Raise("reinforcedNet");
}

void PowerupManager::ContinueCredit() {
  if (continueCreditAmount <= 0) return;
  --continueCreditAmount;
  Show(continueCreditAmountText, continueCreditAmount);
  SaveCounts();
}

void PowerupManager::Buy(int item) {
  static constexpr std::array<int, 3> prices{doubleDamagePrice, reinforcedNetPrice, continueCreditPrice};
  const auto icon = [](const std::vector<Engine::Handle<Engine::GameObject>>& icons, int k) {
    if (k < static_cast<int>(icons.size())) SetActive(icons[static_cast<std::size_t>(k)], true);
  };
  if (!gems || gems->Count() < prices[static_cast<std::size_t>(item)]) {
    SetActive(unsucessfullPurchase, true);
    icon(unsucessfullIcons, item);
    return;
  }
  int& count = item == 0 ? doubleDamageAmount : item == 1 ? reinforcedNetAmount : continueCreditAmount;
  ++count;
  RefreshLabels();
  gems->Consume(prices[static_cast<std::size_t>(item)]);
  SaveCounts();
  SetActive(sucessfullPurchase, true);
  icon(sucessIcons, item);
}

void PowerupManager::ButtonHandler() {
  if (Engine::Button* button = doubleDamageButton.Get()) {
    button->interactable = doubleDamageAmount > 0;
    if (doubleDamage && doubleDamage->Value()) button->interactable = false;
  }
  SetActive(ddActiveText, doubleDamage && doubleDamage->Value());
  if (Engine::Button* button = reinforcedNetButton.Get()) {
    button->interactable = reinforcedNetAmount > 0;
    if (reinforcedNet && reinforcedNet->Value()) button->interactable = false;
  }
}

void PowerupManager::ShowContinue() {
  if (Engine::Button* button = continueButton.Get()) button->gameObject().SetActive(continueCreditAmount > 0);
}

void PowerupManager::ClosePopup() {
  for (const auto& icon : sucessIcons) SetActive(icon, false);
  for (const auto& icon : unsucessfullIcons) SetActive(icon, false);
  SetActive(sucessfullPurchase, false);
  SetActive(unsucessfullPurchase, false);
}

void PowerupManager::UpdateConsumablesText() { StartRoutine(DelayedRefresh()); }

Engine::Routine PowerupManager::DelayedRefresh() {
  auto wait = Engine::WaitSeconds(0.5f);
  co_await wait;
  RefreshLabels();
  SaveCounts();
}
