#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Text;
}

/// One thing the wallet holds (a currency or a one-time unlock): a shared data asset any
/// scene object may refer to. It turns its value into text for the wallet file and back.
class PurchaseObject : public Engine::Asset {
 public:
  /// What an asset reference to any wallet object expects, in error lines.
  static constexpr std::string_view StaticTypeName = "PurchaseObject";
  using ChangeEvent = Engine::Event<>;
  /// Raised with the object after every change of any wallet object, for the trace.
  static inline Engine::Event<const PurchaseObject*> OnAnyChange;

  std::string payoutSubtype;  // setting: its name in the wallet file, unique in the wallet
  /// Raised when the value is changed through the object's operations (not by a load).
  ChangeEvent OnChange;

  virtual std::string GetSaveData() const = 0;
  /// Sets the value from its text; false (and nothing changed) when the text does not read.
  virtual bool LoadSaveData(const std::string& data) = 0;

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnModify();
};

/// A currency (gems): a count that is added to and spent.
class CurrencyPurchaseObject : public PurchaseObject {
  ENGINE_TYPE_NAME(CurrencyPurchaseObject)

 public:
  using ChangeValue = Engine::Event<int>;
  ChangeValue OnChangeValue;

  int Count() const { return count_; }
  /// Stores a count as it is (no saving is marked).
  void SetCount(int value);
  /// Adds to the count; a total past the 32-bit range stops at its end, with a warning.
  void Add(int amount);
  /// Spends `amount` if there is that much; false (nothing changed) otherwise.
  bool Consume(int amount);

  std::string GetSaveData() const override;
  bool LoadSaveData(const std::string& data) override;
  void Describe(Engine::Fields& fields) override;

 private:
  int count_ = 0;
};

/// A one-time unlock (no adverts): once owned it stays owned.
class BoolPurchaseObject : public PurchaseObject {
  ENGINE_TYPE_NAME(BoolPurchaseObject)

 public:
  bool Unlocked() const { return unlocked_; }
  /// Owns the unlock, whatever the value given: an unlock is never taken back this way.
  void SetUnlocked(bool value);

  std::string GetSaveData() const override { return unlocked_ ? "True" : "False"; }
  bool LoadSaveData(const std::string& data) override;
  void Describe(Engine::Fields& fields) override;

 private:
  bool unlocked_ = false;
};

/// One wallet entry of the wallet file.
struct SavedPurchaseData {
  std::string name;
  std::string data;
  void Describe(Engine::Fields& fields) { fields("name", name)("data", data); }
};

/// Keeps the wallet: loads every wallet object's value from "savedPurchases.sav" and writes
/// them back, once at the end of a frame in which any changed.
class IAPPurchaser : public Engine::Component {
  ENGINE_TYPE_NAME(IAPPurchaser)

 public:
  enum class LoadSettings : std::int32_t { None = 0, Start = 1, SocialSignIn = 2 };

  /// The current world's wallet keeper: the first one that started.
  static IAPPurchaser* Instance() { return SingleInstances::Current<IAPPurchaser>(); }
  /// Raised after a load has set the wallet's values (which raises no change of its own, so
  /// that a load is not saved back): the displays show the loaded counts.
  static inline Engine::Event<> OnLoaded;

  std::vector<std::shared_ptr<PurchaseObject>> purchaseObjects;  // setting
  bool saveOnChange = false;                                       // setting
  LoadSettings loadSettings = LoadSettings::None;                 // setting
  std::string saveFileName = "savedPurchases.sav";                 // setting
  bool doSave = false;

  void LoadPurchases();
  /// Writes every wallet value. Not before the wallet's file has answered its first load:
  /// saved then, the starting values would replace the player's wallet; the save waits.
  void SavePurchases();
  /// Whether the wallet holds what its file holds (or there was no file to wait for).
  bool Loaded() const { return loaded_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void MarkForSave() { doSave = true; }
  void OnSignInAttempt(bool) { LoadPurchases(); }
  void Apply(const std::vector<SavedPurchaseData>& entries);
  void LoadFailed();

  /// Changes made before the first load answered (gems bought with, quests paid) go on top
  /// of the loaded values rather than under them: each object's value when the wallet
  /// started, to tell them.
  bool loaded_ = false;
  std::vector<std::string> startValues_;
};

/// A label showing a currency's count between a prefix and a suffix.
class CurrencyDisplay : public Engine::Component {
  ENGINE_TYPE_NAME(CurrencyDisplay)

 public:
  std::shared_ptr<CurrencyPurchaseObject> currency;  // setting
  std::string prefix;                                 // setting
  std::string suffix;                                 // setting
  Engine::Handle<Engine::Text> tmp;                   // the label on the same object

  std::string DisplayString() const;
  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Refresh();
};

/// Hides its object once an unlock is owned (a "remove adverts" button).
class DisableWithPurchase : public Engine::Component {
  ENGINE_TYPE_NAME(DisableWithPurchase)

 public:
  std::shared_ptr<BoolPurchaseObject> purchaseBool;  // setting
  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Check();
};

/// Gives an amount of a currency when its Give operation is called: what a designer wires to
/// a reward (a watched video, a gift) so that the wallet pays it.
class CurrencyReward : public Engine::Component {
  ENGINE_TYPE_NAME(CurrencyReward)

 public:
  std::shared_ptr<CurrencyPurchaseObject> currency;  // setting
  int amount = 0;                                     // setting

  void Give();
  void Describe(Engine::Fields& fields) override;
};

/// Buys a one-time unlock (no adverts) for gems. The gems and the unlock are one wallet
/// file, saved at once: the purchase is either kept whole or not made.
class UnlockPurchase : public Engine::Component {
  ENGINE_TYPE_NAME(UnlockPurchase)

 public:
  std::shared_ptr<BoolPurchaseObject> unlock;        // setting
  std::shared_ptr<CurrencyPurchaseObject> currency;  // setting: what it is paid in
  int price = 0;                                      // setting
  Engine::Hook onBought;                              // setting: after a purchase
  Engine::Hook onTooFew;                              // setting: not enough to pay

  /// Pays and unlocks; nothing when owned already, before the wallet has loaded, or while
  /// the wallet's stored copy could not be read.
  void Buy();
  void Describe(Engine::Fields& fields) override;
};

namespace Engine {
template <>
struct FieldCodec<IAPPurchaser::LoadSettings> : EnumCodecBase<IAPPurchaser::LoadSettings, FieldCodec<IAPPurchaser::LoadSettings>> {
  static constexpr std::pair<IAPPurchaser::LoadSettings, std::string_view> names[] = {
      {IAPPurchaser::LoadSettings::None, "None"},
      {IAPPurchaser::LoadSettings::Start, "Start"},
      {IAPPurchaser::LoadSettings::SocialSignIn, "SocialSignIn"}};
};
}  // namespace Engine
