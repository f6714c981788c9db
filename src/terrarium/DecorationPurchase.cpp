/*
 * Sells terrarium decorations for a wallet currency. A press goes through TryPurchase, which may
 * ask for confirmation, to Purchase, which checks that both saves are usable, takes the price,
 * hands out the units and saves. Payment and units are handled in one block so that they are
 * stored together, and onPurchased is invoked only after that block.
 */
#include "terrarium/DecorationPurchase.h"

#include "interface/ConfirmationScreen.h"
#include "persistence/DataSaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "services/Wallet.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/TerrariumDecorationData.h"

void DecorationPurchase::DecorationRedeem::Redeem() const {
  // Adds to what is owned, so 3 owned and a quantity of 2 give 5. A quantity of zero does not call
  // SetOwned at all.
  if (decorationData && quantity != 0) decorationData->SetOwned(decorationData->Owned() + quantity);
}

const DecorationPurchase::DecorationRedeem* DecorationPurchase::RandomDeco::randomDecoration() const {
  if (decoOptions.empty()) return nullptr;
  // Range must leave out its upper end for this to stay in bounds: three options need an index
  // from 0 to 2. The pointer returned leads into decoOptions and holds only while that list is
  // unchanged.
  return &decoOptions[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(decoOptions.size())))];
}

void DecorationPurchase::Describe(Engine::Fields& fields) {
  fields("decorations", decorations)("randomDecoration", randomDecoration)("purchaseCurrency", purchaseCurrency)(
      "price", price, Engine::Range<int>{0, 1000000})("doConfirm", doConfirm)("confirmationScreen", confirmationScreen)(
      "confirmationHeader", confirmationHeader)("confirmationMessage", confirmationMessage)(
      "confirmationIcon", confirmationIcon)("onPurchased", onPurchased);
  fields.State("CanAfford", CanAfford());
  fields.Operation("TryPurchase", &DecorationPurchase::TryPurchase);
  fields.Operation("Purchase", &DecorationPurchase::Purchase);
}

void DecorationPurchase::Awake() {
  if (auto* b = gameObject().GetComponent<Engine::Button>()) button = b->handleAs<Engine::Button>();
}

void DecorationPurchase::OnEnable() {
  if (Engine::Button* b = button.Get()) ListenWhileEnabled(b->onClick, &DecorationPurchase::TryPurchase);
}

// The button is greyed while the gems fall short: pressed then, it does nothing.
void DecorationPurchase::LateUpdate() {
  if (Engine::Button* b = button.Get()) b->interactable = CanAfford();
}

bool DecorationPurchase::CanAfford() const { return purchaseCurrency && purchaseCurrency->Count() >= price; }

void DecorationPurchase::TryPurchase() {
  // Checked here too, since this is also an operation that can be called without the greyed
  // button.
  if (!CanAfford()) return;
  ConfirmationScreen* confirm = confirmationScreen.Get();
  if (!doConfirm || !confirm) {
    Purchase();
    return;
  }
  // The answer may come after this component is gone, so the callback keeps a handle rather than
  // this, and then buys nothing.
  confirm->SetupConfirmation(confirmationHeader, confirmationMessage, confirmationIcon,
                             [self = handleAs<DecorationPurchase>()] {
                               if (DecorationPurchase* p = self.Get()) p->Purchase();
                             },
                             nullptr);
}

bool DecorationPurchase::ReadyToBuy() const {
  IAPPurchaser* wallet = IAPPurchaser::Instance();
  DecorationSaveLoad* ownership = DecorationSaveLoad::Existing();
  // A wallet or ownership keeper that does not exist holds nothing up; one that exists must have
  // finished loading.
  if ((wallet && !wallet->Loaded()) || (ownership && !ownership->Loaded())) {
    Engine::Log::Warning("The wallet and the decorations are not loaded yet: buying waits for them");
    return false;
  }
  if ((wallet && DataSaveLoad::IsHeld(wallet->saveFileName)) || DataSaveLoad::IsHeld(DecorationSaveLoad::SAVE_FILE_NAME)) {
    // Half of the purchase could not be kept: the gems would go, or the units come back as
    // unbought at the next start.
    Engine::Log::Warning("Nothing is bought while the saves could not be loaded");
    return false;
  }
  return true;
}

void DecorationPurchase::Purchase() {
  if (!purchaseCurrency || !ReadyToBuy()) return;
  {
    // Lives to the end of this block and so spans both saves; it is gone before onPurchased runs
    // its listeners.
    DataSaveLoad::SaveTogether together;
    // Paying comes before Redeem, so a failed payment gives no units: with 50 gems and a price of
    // 80, Consume returns false and changes nothing.
    if (!purchaseCurrency->Consume(price)) return;  // the gems fell short meanwhile
    Redeem();
    // ReadyToBuy has already made sure that the wallet is loaded, so SavePurchases does not put
    // the save off and clearing doSave loses no pending write.
    if (IAPPurchaser* wallet = IAPPurchaser::Instance(); wallet && wallet->saveOnChange) {
      wallet->SavePurchases();
      wallet->doSave = false;  // saved here, with the units
    }
    DecorationSaveLoad::Save();  // and the units with the gems, not a frame later
  }
  onPurchased.Invoke();
}

void DecorationPurchase::Redeem() {
  // Each fixed entry is given, then one pick from each random entry; an entry without options
  // gives nothing. Two fixed entries and one random entry of five options make three redeems.
  for (const DecorationRedeem& fixed : decorations) fixed.Redeem();
  for (const RandomDeco& entry : randomDecoration)
    if (const DecorationRedeem* chosen = entry.randomDecoration()) chosen->Redeem();
}
