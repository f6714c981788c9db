/*
 * Keeps the counts of three consumable powerups, spends and sells them, and shows them on labels
 * and buttons. The counts are copied from the progress record by TakeCounts, changed here, and
 * written back by SaveCounts. Ready stands before every use and purchase, so that counts not yet
 * loaded are neither spent nor saved over the record. Buy also checks the gems, the wallet and the
 * state of the saves before it changes anything.
 */
#include "gameflow/PowerupManager.h"

#include <array>
#include <climits>

#include "foundations/variables/BoolVariable.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "platform/core/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/Wallet.h"

namespace {

// Writes one count to every label in the list; empty handles are passed over.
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
  ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance();
  // Loading is asked for only when no record is there yet; the next line then takes the counts if
  // the record has arrived, unless they were taken already.
  if (progress && !progress->currentlyLoadedData) progress->LoadData();
  if (!countsTaken_ && progress && progress->currentlyLoadedData) TakeCounts();
  // The progress manager may wake after this one: it is listened to from its first frame.
  if (!recordReady_.active() && progress) recordReady_ = progress->OnRecordReady.Subscribe([this] { TakeCounts(); });
  RefreshLabels();
}

// Subscribes as early as it can. If there is no progress manager yet, Start tries again, and the
// active() check in both places keeps it to one subscription.
void PowerupManager::OnEnable() {
  ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance();
  if (!recordReady_.active() && progress) recordReady_ = progress->OnRecordReady.Subscribe([this] { TakeCounts(); });
}

void PowerupManager::OnDisable() { recordReady_.Reset(); }

// Replaces all three counts with the record's. Without a record the counts and countsTaken_ stay
// as they are, so Ready goes on refusing while a progress manager exists.
void PowerupManager::TakeCounts() {
  ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance();
  if (!progress || !progress->currentlyLoadedData) return;
  doubleDamageAmount = progress->currentlyLoadedData->doubleDamageOwned;
  reinforcedNetAmount = progress->currentlyLoadedData->reinforcedNetOwned;
  continueCreditAmount = progress->currentlyLoadedData->continueCreditOwned;
  countsTaken_ = true;
  RefreshLabels();
}

bool PowerupManager::Ready(const char* what) {
  if (countsTaken_) return true;
  // A scene without a progress record (the bench, tests) keeps its counts for the run.
  if (!ProjectPreferencesManager::Instance()) return true;
  Engine::Log::Warning(std::string("The powerups are not loaded yet: ") + what + " waits for them");
  return false;
}

void PowerupManager::RefreshLabels() {
  Show(doubleDamageAmountText, doubleDamageAmount);
  Show(reinforcedNetAmountText, reinforcedNetAmount);
  Show(continueCreditAmountText, continueCreditAmount);
}

// Writes into the progress manager's own record through the reference, then has it saved. Without
// a manager or a record the counts live on in this object only.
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

// Spends one double damage: a count of 1 drops to 0, and a further call returns at the check
// without a sound or a warning.
void PowerupManager::DoubleDamage() {
  if (!Ready("double damage") || doubleDamageAmount <= 0) return;
  --doubleDamageAmount;
  Show(doubleDamageAmountText, doubleDamageAmount);
  // ButtonHandler reads this flag to lock the button and show the active text.
  if (doubleDamage) doubleDamage->SetValue(true);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    // Without a level manager the use is reported under level 0.
    const LevelManager* levels = LevelManager::Instance();
    analytics->powerupUsed("doubleDamage", static_cast<std::uint8_t>(levels ? levels->currentLevelNumber : 0));
  }
  SaveCounts();
  // Raised last, after the count has dropped and SaveCounts has run, so listeners find the new
  // amount.
  if (!OnPowerupUsed.Empty()) OnPowerupUsed.Raise("doubleDamage");
}

// Spends one reinforced net and switches it on through the game manager. Unlike DoubleDamage it
// updates its own active text and button here, without waiting for ButtonHandler.
void PowerupManager::ReinforcedNet() {
  if (!Ready("the reinforced net") || reinforcedNetAmount <= 0) return;
  --reinforcedNetAmount;
  Show(reinforcedNetAmountText, reinforcedNetAmount);
  if (GameManager* game = GameManager::Instance()) game->ActivateReinforcedNet();
  SetActive(rnActiveText, true);
  if (Engine::Button* button = reinforcedNetButton.Get()) button->interactable = false;
  if (reinforcedNet) reinforcedNet->SetValue(true);
  SaveCounts();
  if (!OnPowerupUsed.Empty()) OnPowerupUsed.Raise("reinforcedNet");
}

// Only takes one credit off and saves; no flag is set and no event raised, so carrying on with the
// game is up to the caller.
void PowerupManager::ContinueCredit() {
  if (!Ready("the continue credit") || continueCreditAmount <= 0) return;
  --continueCreditAmount;
  Show(continueCreditAmountText, continueCreditAmount);
  SaveCounts();
}

// Buys one powerup: item 0 is double damage, 1 the reinforced net, 2 the continue credit. The item
// indexes the prices unchecked, so it must lie in that range. Every refusal returns before the
// count or the gems are touched.
void PowerupManager::Buy(int item) {
  static constexpr std::array<int, 3> prices{doubleDamagePrice, reinforcedNetPrice, continueCreditPrice};
  // An icon list shorter than the item's index just shows no icon.
  const auto icon = [](const std::vector<Engine::Handle<Engine::GameObject>>& icons, int k) {
    if (k < static_cast<int>(icons.size())) SetActive(icons[static_cast<std::size_t>(k)], true);
  };
  if (!Ready("buying")) return;
  // Missing gems count as too few; a balance equal to the price is enough.
  if (!gems || gems->Count() < prices[static_cast<std::size_t>(item)]) {
    SetActive(unsucessfullPurchase, true);
    icon(unsucessfullIcons, item);
    return;
  }
  // A reference, so that the increment below changes the member that RefreshLabels and SaveCounts
  // read.
  int& count = item == 0 ? doubleDamageAmount : item == 1 ? reinforcedNetAmount : continueCreditAmount;
  if (count == INT_MAX) {
    // One more would not be counted: the gems stay where they are.
    Engine::Log::Warning("No more of this powerup can be owned; nothing is bought");
    return;
  }
  IAPPurchaser* wallet = IAPPurchaser::Instance();
  // Only a wallet that exists and is still loading blocks the purchase; with no wallet at all it
  // goes on.
  if (wallet && !wallet->Loaded()) {
    Engine::Log::Warning("The wallet is not loaded yet: buying waits for it");
    return;
  }
  if (DataSaveLoad::IsHeld(ProjectPreferencesManager::saveGameString) || (wallet && DataSaveLoad::IsHeld(wallet->saveFileName))) {
    // Half of the purchase could not be kept: the gems would go, or the powerup come back
    // as unbought at the next start.
    Engine::Log::Warning("Nothing is bought while the saves could not be loaded");
    return;
  }
  {
    // The gems and the count are saved as one: a crash in between loses neither.
    DataSaveLoad::SaveTogether together;
    // The count must rise before SaveCounts: with 2 owned, the labels and the record both get 3.
    ++count;
    RefreshLabels();
    // The gems go before SavePurchases below, so that the wallet is saved with the lower balance.
    gems->Consume(prices[static_cast<std::size_t>(item)]);
    SaveCounts();
    if (wallet && wallet->saveOnChange) {
      wallet->SavePurchases();
      wallet->doSave = false;  // saved here, with the count
    }
  }
  // The block above has closed by now and ended the joint save, so success is shown only after it.
  SetActive(sucessfullPurchase, true);
  icon(sucessIcons, item);
}

// Sets the buttons from the counts and flags: a button works only with at least one owned and its
// flag not set. With 3 double damages owned and the flag true, the button stays locked.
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

// The whole button disappears at zero credits, where the other two are only made unresponsive.
void PowerupManager::ShowContinue() {
  if (Engine::Button* button = continueButton.Get()) button->gameObject().SetActive(continueCreditAmount > 0);
}

// Clears both outcomes and all icons, since nothing records which purchase opened the popup.
void PowerupManager::ClosePopup() {
  for (const auto& icon : sucessIcons) SetActive(icon, false);
  for (const auto& icon : unsucessfullIcons) SetActive(icon, false);
  SetActive(sucessfullPurchase, false);
  SetActive(unsucessfullPurchase, false);
}

// Returns at once; the labels and the save follow half a second later, with the counts as they
// stand then and not as they were at the call.
void PowerupManager::UpdateConsumablesText() { StartRoutine(DelayedRefresh()); }

Engine::Routine PowerupManager::DelayedRefresh() {
  auto wait = Engine::WaitSeconds(0.5f);
  co_await wait;
  RefreshLabels();
  SaveCounts();
}
