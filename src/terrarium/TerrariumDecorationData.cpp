/*
 * Keeps the counts of catalogue assets: units owned, units placed and, for critters, catches
 * already turned into units. Use and Return go through SetAmountUsed, and Add through the virtual
 * SetOwned, so listeners hear of those changes. A critter entry follows its species' statistic
 * from OnEnable to OnDisable and adds only what was earned beyond previousUnlocked. Name lookups
 * search the current world's registry.
 */
#include "terrarium/TerrariumDecorationData.h"

#include <algorithm>
#include <cstdint>

#include "critters/CritterData.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "terrarium/TerrariumCatalogue.h"

namespace {
// decorations() returns a reference, so the case without a registry needs an empty list that
// outlives the call.
const std::vector<std::shared_ptr<TerrariumDecorationData>>& NoRegistry() {
  static const std::vector<std::shared_ptr<TerrariumDecorationData>> none;
  return none;
}
}  // namespace

// ---- TerrariumDecorationData -------------------------------------------------------------

void TerrariumDecorationData::Describe(Engine::Fields& fields) {
  fields("sceneObject", sceneObject)("menuIcon", menuIcon)("owned", owned, Engine::Range<int>{0, 1000000});
  fields.State("amountUsed", amountUsed);
  fields.State("AmountAvailable", AmountAvailable());
}

const std::vector<std::shared_ptr<TerrariumDecorationData>>& TerrariumDecorationData::decorations() {
  TerrariumCatalogue* registry = TerrariumCatalogue::Current();
  return registry ? registry->decorations : NoRegistry();
}

std::shared_ptr<TerrariumDecorationData> TerrariumDecorationData::FindByName(const std::string& name) {
  for (const auto& entry : decorations())
    if (entry && entry->name() == name) return entry;
  return nullptr;
}

void TerrariumDecorationData::SetOwned(int value) {
  owned = value;
  OnOwnedChangeInteger.Raise(value);
  OnAnyOwnedChange.Raise(this, value);
}

void TerrariumDecorationData::SetAmountUsed(int value) {
  amountUsed = value;
  // amountUsed is stored before the events, so a listener that calls AmountAvailable() gets the
  // same number it was passed.
  OnAvailableChange.Raise(owned - value);
  OnAnyAvailableChange.Raise(this, owned - value);
}

bool TerrariumDecorationData::Use() {
  // The difference can be negative when the owned count was lowered under the placed one: 2 owned
  // and 3 placed give -1, which is refused like 0.
  if (owned - amountUsed <= 0) return false;
  SetAmountUsed(amountUsed + 1);
  return true;
}

void TerrariumDecorationData::Return() {
  if (amountUsed <= 0) return;
  SetAmountUsed(amountUsed - 1);
}

void TerrariumDecorationData::Add(int newAdd) { SetOwned(Owned() + newAdd); }

void TerrariumDecorationData::OnEnable(TerrariumCatalogue& registry) {
  // Written directly rather than through SetAmountUsed, so OnAnyAvailableChange is not raised
  // here. With nothing placed, the free count passed on below is simply the owned count.
  amountUsed = 0;
  OnAvailableChange.Raise(owned);
  StaticListAdd(registry);
}

void TerrariumDecorationData::OnDisable(TerrariumCatalogue& registry) { StaticListRemove(registry); }

void TerrariumDecorationData::StaticListAdd(TerrariumCatalogue& registry) {
  // shared_from_this requires that a shared_ptr already owns the asset. The registry's entry then
  // shares that ownership.
  auto self = std::static_pointer_cast<TerrariumDecorationData>(shared_from_this());
  registry.decorations.push_back(self);
  OnAdd.Raise(this);
}

void TerrariumDecorationData::StaticListRemove(TerrariumCatalogue& registry) {
  auto& list = registry.decorations;
  // Compared by address, so another asset with the same name stays in the list.
  const auto it = std::find_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; });
  if (it != list.end()) list.erase(it);
  OnRemove.Raise(this);
}

// ---- TerrariumCritterData ----------------------------------------------------------------

void TerrariumCritterData::Describe(Engine::Fields& fields) {
  TerrariumDecorationData::Describe(fields);
  fields("critter", critter)("amountPerUnlock", amountPerUnlock, Engine::Range<int>{0, 1000000});
  fields.State("previousUnlocked", previousUnlocked);
  fields.State("AmountUnlocked", AmountUnlocked());
  fields.State("ProgressToNextUnlock", ProgressToNextUnlock());
}

int TerrariumCritterData::GetStat() const {
  if (!critter) return 0;
  const std::uint32_t count = Statistics::GetCaughtCritterCount(critter->objectName);
  // The statistic is unsigned: a count above INT32_MAX is held at that limit instead of becoming
  // negative in the cast.
  return count > static_cast<std::uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

int TerrariumCritterData::AmountUnlocked() const {
  // Integer division drops the unfinished unit: 37 catches at 10 a unit give 3, and
  // ProgressToNextUnlock gives the other 7. The guard above keeps a zero out of the divisor.
  if (!critter || amountPerUnlock <= 0) return 0;
  return GetStat() / amountPerUnlock;
}

int TerrariumCritterData::ProgressToNextUnlock() const {
  // With no valid unit size the whole count is the progress, and the remainder below never divides
  // by zero.
  if (amountPerUnlock <= 0) return GetStat();
  return GetStat() % amountPerUnlock;
}

void TerrariumCritterData::OnStatChange(std::uint32_t /*stat*/, ChangeCause cause) {
  if (cause == ChangeCause::Load) {
    // The units earned by the catches in the file are in the saved owned count already.
    previousUnlocked = AmountUnlocked();
    return;
  }
  const int unlocked = AmountUnlocked();
  // A count that fell, or is still within the same unit, changes nothing. previousUnlocked keeps
  // its higher value, so climbing back to it does not pay the same units twice.
  if (previousUnlocked >= unlocked) return;
  // Adds the difference instead of storing the total, so units that came from elsewhere are kept.
  // With 3 unlocked before, 5 now and 4 owned, the result is 5 + 4 - 3 = 6.
  SetOwned(unlocked + Owned() - previousUnlocked);
  previousUnlocked = AmountUnlocked();
}

void TerrariumCritterData::SetOwned(int value) {
  owned = value;
  OnOwnedChangeInteger.Raise(value);
  OnAnyOwnedChange.Raise(this, value);
  OnOwnedChangeData.Raise(this);
  OnAnyCritterOwnedChange.Raise(this);
}

void TerrariumCritterData::OnEnable(TerrariumCatalogue& registry) {
  TerrariumDecorationData::OnEnable(registry);
  // Catches counted before the entry joined (the statistics already applied) earned units
  // that are in the saved owned count: only catches from now on add more.
  previousUnlocked = AmountUnlocked();
  // The callback captures this asset by plain pointer, so statChange_ has to end before the asset
  // does; OnDisable resets it.
  if (critter)
    statChange_ = Statistics::SubscribeChangeEvent(
        critter->objectName, [this](std::uint32_t stat, ChangeCause cause) { OnStatChange(stat, cause); });
}

void TerrariumCritterData::OnDisable(TerrariumCatalogue& registry) {
  StaticListRemove(registry);
  statChange_.Reset();
}

// ---- TerrariumCensorCritterData ----------------------------------------------------------

void TerrariumCensorCritterData::Describe(Engine::Fields& fields) {
  TerrariumCritterData::Describe(fields);
  fields("playerPrefsKey", playerPrefsKey)("censoredIcon", censoredIcon);
}

std::string TerrariumCensorCritterData::GetIcon() const {
  // A preference that was never written counts as off, as does any value other than 1. It is read
  // at each call, so a changed switch takes effect the next time a menu asks for the icon.
  if (Engine::PlayerPrefs::HasKey(playerPrefsKey) && Engine::PlayerPrefs::GetInt(playerPrefsKey) == 1) return censoredIcon;
  return menuIcon;
}
