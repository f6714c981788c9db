/*
 * Keeps the player's currencies and unlocks, saves and loads them, and serves the labels, rewards
 * and purchases that use them. A change on a wallet object raises its events; IAPPurchaser
 * listens, marks itself for saving and writes the file in LateUpdate. Nothing is written until
 * loaded_ is set, because a save before that would put starting values over the player's file.
 * Changes made while the load is pending are added to what the file holds, in Apply.
 * UnlockPurchase::Buy spends and unlocks in one go and saves at once.
 */
#include "services/Wallet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "persistence/DataSaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/SocialIntegration.h"

namespace {

// For blank text `first` reaches the end and `last` the beginning, so the test fails and an empty
// string is returned. The lambdas take unsigned char because isspace is undefined for negative
// values.
std::string Trimmed(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

// ---- the wallet objects ----------------------------------------------------------------

void PurchaseObject::Describe(Engine::Fields& fields) { fields("payoutSubtype", payoutSubtype); }

// The object's own listeners hear first, then the static event, which passes the object along.
void PurchaseObject::OnModify() {
  OnChange.Raise();
  OnAnyChange.Raise(this);
}

void CurrencyPurchaseObject::Describe(Engine::Fields& fields) {
  PurchaseObject::Describe(fields);
  fields("count", count_);
  fields.Operation("Add", &CurrencyPurchaseObject::Add);
  fields.Operation("Consume", &CurrencyPurchaseObject::Consume);
}

// Raises the value event but not OnChange, so a count set here does not mark the wallet for
// saving; Apply sets doSave itself.
void CurrencyPurchaseObject::SetCount(int value) {
  count_ = value;
  OnChangeValue.Raise(count_);
}

void CurrencyPurchaseObject::Add(int amount) {
  // Added in 64 bits, since int overflow is undefined: 2147483600 plus 100 gives 2147483700, which
  // is then held at 2147483647.
  const long long total = static_cast<long long>(count_) + amount;
  if (total > INT_MAX || total < INT_MIN) {
    // More gems than a count holds: the count stays at the end of its range rather than
    // wrapping round to a debt.
    Engine::Log::Warning("The " + payoutSubtype + " count cannot go past " + (total > INT_MAX ? "2147483647" : "-2147483648"));
  }
  count_ = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
  OnChangeValue.Raise(count_);
  OnModify();
}

// All or nothing: 50 can pay 50 and leaves 0, but 49 cannot, and then nothing changes and no event
// is raised. After that test the remainder cannot be below zero; a negative amount adds, so just
// the upper end needs holding.
bool CurrencyPurchaseObject::Consume(int amount) {
  if (count_ < amount) return false;
  const long long left = static_cast<long long>(count_) - amount;
  if (left > INT_MAX) {
    Engine::Log::Warning("The " + payoutSubtype + " count cannot go past 2147483647");
  }
  count_ = static_cast<int>(std::min<long long>(left, INT_MAX));
  OnChangeValue.Raise(count_);
  OnModify();
  return true;
}

std::string CurrencyPurchaseObject::GetSaveData() const { return std::to_string(count_); }

bool CurrencyPurchaseObject::LoadSaveData(const std::string& data) {
  const std::string text = Trimmed(data);
  // from_chars does not accept a leading plus sign, so it is stepped over.
  const char* begin = text.c_str() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.c_str() + text.size();
  int value = 0;
  const auto [at, error] = std::from_chars(begin, end, value);
  // The whole text must be one number within int range: " +12 " reads as 12, while "12x" and
  // "3000000000" are refused and leave the count alone. No event is raised on success either.
  if (text.empty() || error != std::errc() || at != end) return false;
  count_ = value;
  return true;
}

void BoolPurchaseObject::Describe(Engine::Fields& fields) {
  PurchaseObject::Describe(fields);
  fields("unlocked", unlocked_);
}

// Unlocks whatever the argument says, and raises the change events even if it was unlocked
// already.
void BoolPurchaseObject::SetUnlocked(bool /*value*/) {
  unlocked_ = true;
  OnModify();
}

// Case does not matter, so "True" reads as true. Other text leaves the state as it was.
bool BoolPurchaseObject::LoadSaveData(const std::string& data) {
  std::string text = Trimmed(data);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "true") unlocked_ = true;
  else if (text == "false") unlocked_ = false;
  else return false;
  return true;
}

// ---- IAPPurchaser ----------------------------------------------------------------------

void IAPPurchaser::Describe(Engine::Fields& fields) {
  fields("purchaseObjects", purchaseObjects)("saveOnChange", saveOnChange)("loadSettings", loadSettings)(
      "saveFileName", saveFileName);
  fields.State("doSave", doSave);
  fields.Operation("LoadPurchases", &IAPPurchaser::LoadPurchases);
  fields.Operation("SavePurchases", &IAPPurchaser::SavePurchases);
}

// The sign-in event is listened to just in the mode that loads on it; the other modes are settled
// in Start.
void IAPPurchaser::OnEnable() {
  for (const auto& object : purchaseObjects)
    if (object) ListenWhileEnabled(object->OnChange, &IAPPurchaser::MarkForSave);
  if (loadSettings == LoadSettings::SocialSignIn)
    ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &IAPPurchaser::OnSignInAttempt);
}

void IAPPurchaser::Start() {
  if (!SingleInstances::Claim(*this, SingletonPolicy::KeepFirst)) {
    // The wallet of an earlier scene goes on keeping it; this copy's object stays.
    Engine::Destroy(this);
    return;
  }
  // An object with a parent is left to whatever keeps that parent.
  if (!gameObject().transform().parent()) gameObject().world().KeepAcrossLoads(gameObject());
  startValues_.clear();
  // Taken before any load can answer, because Apply compares against these values to find what
  // changed meanwhile. A null slot gets an empty string so the indexes stay in step with
  // purchaseObjects.
  for (const auto& object : purchaseObjects) startValues_.push_back(object ? object->GetSaveData() : std::string());
  if (loadSettings == LoadSettings::None) loaded_ = true;  // nothing to wait for
  if (loadSettings == LoadSettings::Start) LoadPurchases();
}

void IAPPurchaser::OnDestroy() { SingleInstances::Release(*this); }

void IAPPurchaser::LateUpdate() {
  // Changes are gathered here, so ten in one frame cost one write. A mark set before the load has
  // answered stays until loaded_ is true.
  if (!doSave || !saveOnChange || !loaded_) return;
  doSave = false;
  SavePurchases();
}

void IAPPurchaser::SavePurchases() {
  if (purchaseObjects.empty()) return;
  if (!loaded_) {
    doSave = true;  // written once the load has answered
    return;
  }
  std::vector<SavedPurchaseData> entries;
  for (const auto& object : purchaseObjects)
    if (object) entries.push_back({object->payoutSubtype, object->GetSaveData()});
  DataSaveLoad::SaveObject(saveFileName, entries);
}

void IAPPurchaser::LoadPurchases() {
  // The read can answer after this component is gone, so both callbacks go through a handle.
  auto alive = handleAs<IAPPurchaser>();
  DataSaveLoad::ReadSavedObject<std::vector<SavedPurchaseData>>(
      saveFileName,
      [alive](std::vector<SavedPurchaseData> entries) {
        if (IAPPurchaser* self = alive.Get()) self->Apply(entries);
      },
      [alive] {
        if (IAPPurchaser* self = alive.Get()) self->LoadFailed();
      });
}

// After other failures loaded_ stays false: SavePurchases then just sets doSave, and
// UnlockPurchase::Buy refuses. OnLoaded is not raised on this path.
void IAPPurchaser::LoadFailed() {
  // No wallet file yet: the values in memory are the wallet. One that could not be read or
  // reached is held by the store, and a later load still puts this run's changes on top.
  if (DataSaveLoad::LastReadFailure(saveFileName) == DataSaveLoad::ReadFailure::Missing) loaded_ = true;
}

void IAPPurchaser::Apply(const std::vector<SavedPurchaseData>& entries) {
  // Copied before the entries are read in, as loading overwrites the very values the merge below
  // needs.
  std::vector<std::string> before;
  for (const auto& object : purchaseObjects) before.push_back(object ? object->GetSaveData() : std::string());
  for (const SavedPurchaseData& entry : entries) {
    const auto it = std::find_if(purchaseObjects.begin(), purchaseObjects.end(),
                                 [&](const auto& o) { return o && o->payoutSubtype == entry.name; });
    if (it == purchaseObjects.end()) continue;  // an entry of a wallet object this game no longer has
    // An entry that does not read leaves that object as it is; the others still load.
    if (!(*it)->LoadSaveData(entry.data))
      Engine::Log::Warning("The wallet entry \"" + entry.name + "\" does not read (\"" + entry.data + "\"); it keeps " +
                           (*it)->GetSaveData());
  }
  // This merge belongs to the first successful load. Later loads simply take the file's values.
  if (!loaded_) {
    // What changed since the wallet started, on top of what the file holds.
    for (std::size_t i = 0; i < purchaseObjects.size() && i < startValues_.size(); ++i) {
      PurchaseObject* object = purchaseObjects[i].get();
      // Unchanged objects keep what the file gave them. The size test in the loop guards against
      // objects added to the list after Start.
      if (!object || before[i] == startValues_[i]) continue;
      if (auto* currency = dynamic_cast<CurrencyPurchaseObject*>(object)) {
        // Two scratch objects turn the saved texts back into numbers with the same parser as the
        // file.
        CurrencyPurchaseObject start, now;
        if (!start.LoadSaveData(startValues_[i]) || !now.LoadSaveData(before[i])) continue;
        // The difference is added, not the value: started at 100, now 130, file holds 500, so the
        // result is 530.
        const long long total = static_cast<long long>(currency->Count()) + now.Count() - start.Count();
        currency->SetCount(static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
      } else {
        object->LoadSaveData(before[i]);  // an unlock owned meanwhile stays owned
      }
      // The file does not have the merged values yet, so they need a write.
      doSave = true;
    }
    // Set before OnLoaded, so that a listener calling SavePurchases gets a real write.
    loaded_ = true;
  }
  OnLoaded.Raise();
}

// ---- displays --------------------------------------------------------------------------

void CurrencyDisplay::Describe(Engine::Fields& fields) {
  fields("currency", currency)("prefix", prefix)("suffix", suffix);
  fields.State("DisplayString", DisplayString());
}

std::string CurrencyDisplay::DisplayString() const {
  // Without a currency the label shows 0 between prefix and suffix.
  return prefix + std::to_string(currency ? currency->Count() : 0) + suffix;
}

void CurrencyDisplay::Awake() {
  if (auto* label = gameObject().GetComponent<Engine::Text>()) tmp = label->handleAs<Engine::Text>();
}

void CurrencyDisplay::OnEnable() {
  if (currency) ListenWhileEnabled(currency->OnChange, &CurrencyDisplay::Refresh);
  // A count loaded while the display shows would otherwise stay old until the next change.
  ListenWhileEnabled(IAPPurchaser::OnLoaded, &CurrencyDisplay::Refresh);
  // Catches up with changes made while the display was disabled and not listening.
  Refresh();
}

void CurrencyDisplay::Refresh() {
  if (Engine::Text* label = tmp.Get()) label->text = DisplayString();
}

void DisableWithPurchase::Describe(Engine::Fields& fields) { fields("purchaseBool", purchaseBool); }

// Covers an unlock that was already owned; the listener in OnEnable hears just the later changes.
void DisableWithPurchase::Start() { Check(); }

void DisableWithPurchase::OnEnable() {
  if (purchaseBool) ListenWhileEnabled(purchaseBool->OnChange, &DisableWithPurchase::Check);
}

void DisableWithPurchase::Check() {
  if (purchaseBool && purchaseBool->Unlocked()) gameObject().SetActive(false);
}

// ---- rewards -------------------------------------------------------------------------------

void CurrencyReward::Describe(Engine::Fields& fields) {
  fields("currency", currency)("amount", amount, Engine::Range<int>{0, 1000000});
  fields.Operation("Give", &CurrencyReward::Give);
}

void CurrencyReward::Give() {
  // Nothing is saved here: Add raises OnChange, and the wallet listening to it does the rest.
  if (currency) currency->Add(amount);
}

void UnlockPurchase::Describe(Engine::Fields& fields) {
  fields("unlock", unlock)("currency", currency)("price", price, Engine::Range<int>{0, 1000000})("onBought", onBought)(
      "onTooFew", onTooFew);
  fields.Operation("Buy", &UnlockPurchase::Buy);
}

// Each check that can refuse comes before the unlock, and Consume comes last among them because it
// takes the money. An unlock already owned is never charged again.
void UnlockPurchase::Buy() {
  if (!unlock || unlock->Unlocked()) return;
  IAPPurchaser* wallet = IAPPurchaser::Instance();
  // With no wallet in the scene both wallet checks are passed over and the purchase goes ahead in
  // memory.
  if (wallet && !wallet->Loaded()) {
    Engine::Log::Warning("The wallet is not loaded yet: buying waits for it");
    return;
  }
  if (wallet && DataSaveLoad::IsHeld(wallet->saveFileName)) {
    Engine::Log::Warning("Nothing is bought while the saves could not be loaded");
    return;
  }
  // An unlock without a currency set is free.
  if (currency && !currency->Consume(price)) {
    onTooFew.Invoke();
    return;
  }
  unlock->SetUnlocked(true);
  if (wallet && wallet->saveOnChange) {
    // Written now rather than in LateUpdate, so price and unlock reach the store in one save.
    // Clearing the mark afterwards spares a second write of the same values.
    wallet->SavePurchases();
    wallet->doSave = false;
  }
  onBought.Invoke();
}
