#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Button;
}
class ConfirmationScreen;
class CurrencyPurchaseObject;
class TerrariumDecorationData;

/// A shop button that spends gems on a fixed bundle of catalogue units and, for each random
/// entry, one unit drawn evenly from its candidates, after an optional confirmation.
///
/// A purchase is one save of two files: the wallet's gems and the units bought are saved
/// together (DataSaveLoad::SaveTogether, journalled), so no crash between the two files
/// takes gems without the units or gives units without the gems. It buys nothing until both
/// records are the player's (loaded), nor while either's stored copy is held.
class DecorationPurchase : public Engine::Component {
  ENGINE_TYPE_NAME(DecorationPurchase)

 public:
  struct DecorationRedeem {
    std::shared_ptr<TerrariumDecorationData> decorationData;
    int quantity = 1;
    /// Owned += quantity, with the asset's events.
    void Redeem() const;
    void Describe(Engine::Fields& fields) {
      fields("decorationData", decorationData)("quantity", quantity, Engine::Range<int>{0, 1000});
    }
  };
  struct RandomDeco {
    std::vector<DecorationRedeem> decoOptions;
    /// One candidate, each as likely; none from an empty list.
    const DecorationRedeem* randomDecoration() const;
    void Describe(Engine::Fields& fields) { fields("decoOptions", decoOptions); }
  };

  std::vector<DecorationRedeem> decorations;    // setting: given in full
  std::vector<RandomDeco> randomDecoration;     // setting: one of each entry's candidates
  std::shared_ptr<CurrencyPurchaseObject> purchaseCurrency;  // setting: the gems
  int price = 0;                                // setting
  bool doConfirm = false;                       // setting
  Engine::Handle<ConfirmationScreen> confirmationScreen;  // setting
  std::string confirmationHeader;               // setting
  std::string confirmationMessage;              // setting
  std::string confirmationIcon;                 // setting: an art name
  /// What the scene does after each purchase that went through (the "bought" pop-up).
  Engine::Hook onPurchased;                     // setting
  Engine::Handle<Engine::Button> button;        // the button beside it, found as it wakes

  /// What a press does: nothing without the gems; else buys, after the confirmation when
  /// one is asked for.
  void TryPurchase();
  /// Spends the price and, only if that went through, gives the units.
  void Purchase();
  bool CanAfford() const;
  void Redeem();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool ReadyToBuy() const;
};
