#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

class BoolVariable;
class CurrencyPurchaseObject;

/// The powerups: double damage (harder loops and the golden cursor until the level ends),
/// the reinforced net (five lives in the next game) and continue credits. It keeps the
/// counts, mirrors them into the progress record, sells them for gems and says when one is
/// used.
class PowerupManager : public Singleton<PowerupManager> {
  ENGINE_TYPE_NAME(PowerupManager)

 public:
  using PowerupUsed = Engine::Event<std::string>;
  static constexpr int doubleDamagePrice = 75;
  static constexpr int reinforcedNetPrice = 50;
  static constexpr int continueCreditPrice = 100;
  /// Raised with "doubleDamage" or "reinforcedNet" when one is used.
  static inline PowerupUsed OnPowerupUsed;

  std::shared_ptr<CurrencyPurchaseObject> gems;  // setting
  int doubleDamageAmount = 0;
  int reinforcedNetAmount = 0;
  int continueCreditAmount = 0;
  std::vector<Engine::Handle<Engine::Text>> doubleDamageAmountText;    // setting
  std::vector<Engine::Handle<Engine::Text>> reinforcedNetAmountText;   // setting
  std::vector<Engine::Handle<Engine::Text>> continueCreditAmountText;  // setting
  std::shared_ptr<BoolVariable> doubleDamage;   // setting
  std::shared_ptr<BoolVariable> reinforcedNet;  // setting
  Engine::Handle<Engine::GameObject> ddActiveText;
  Engine::Handle<Engine::GameObject> rnActiveText;
  Engine::Handle<Engine::GameObject> sucessfullPurchase;
  Engine::Handle<Engine::GameObject> unsucessfullPurchase;
  std::vector<Engine::Handle<Engine::GameObject>> sucessIcons;        // 0 double damage, 1 net, 2 continue
  std::vector<Engine::Handle<Engine::GameObject>> unsucessfullIcons;  // the same
  Engine::Handle<Engine::Button> doubleDamageButton;
  Engine::Handle<Engine::Button> reinforcedNetButton;
  Engine::Handle<Engine::Button> continueButton;

  void DoubleDamage();
  void ReinforcedNet();
  void ContinueCredit();
  void BuyDoubleDamage() { Buy(0); }
  void BuyReinforcedNet() { Buy(1); }
  void BuyContinueCredit() { Buy(2); }
  void ButtonHandler();
  /// Shows the lost panel's continue button only while a continue credit is owned.
  void ShowContinue();
  void ClosePopup();
  void UpdateConsumablesText();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Buy(int item);
  void RefreshLabels();
  void SaveCounts();
  /// Takes the counts from the progress record as soon as it is in memory (loaded, or made
  /// fresh): a purchase or use before that would build on zero and save it over the
  /// player's counts, so until then none runs.
  void TakeCounts();
  bool Ready(const char* what);
  Engine::Routine DelayedRefresh();

  bool countsTaken_ = false;
  Engine::Subscription recordReady_;  // from the first OnEnable or Start that finds the progress manager
};
