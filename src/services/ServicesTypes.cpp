/*
 * Makes the service components, wallet assets and two static events known to the engine's type
 * registry, in one function that takes the registry to fill. The writer above it turns the wallet
 * object carried by a change event into JSON.
 */
#include "services/ServicesTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "services/ActivateBetweenDates.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AutoScrollAdButtons.h"
#include "services/BannerDisplay.h"
#include "services/GiftPopUp.h"
#include "services/MobileNotifications.h"
#include "services/RateMePopUp.h"
#include "services/ShareButton.h"
#include "services/RewardedAdButton.h"
#include "services/TOSMenu.h"
#include "services/LeaderboardManager.h"
#include "services/LoginLoadScreen.h"
#include "services/Wallet.h"

/// A wallet change in the trace: the object's name and its new value as the wallet file
/// keeps it.
template <>
struct Engine::EventArgumentWriter<const PurchaseObject*> {
  // A null object is written as JSON null. The value goes in as save text, not as a number: a
  // currency count of 250 is written as the string "250".
  static Json Write(const PurchaseObject* object) {
    if (!object) return nullptr;
    return Json{{"payoutSubtype", object->payoutSubtype}, {"value", object->GetSaveData()}};
  }
};

// Stands after the writer because C++ wants an explicit specialization declared before the first
// use that would instantiate it.
void RegisterServicesTypes(Engine::TypeRegistry& types) {
  types.AddComponent<LoginLoadScreen>();
  types.AddComponent<HighScoreManager>();
  types.AddComponent<GoogleLeaderboard>();
  types.AddComponent<PlayGamesScript>();
  types.AddAsset<CurrencyPurchaseObject>();
  types.AddAsset<BoolPurchaseObject>();
  types.AddComponent<IAPPurchaser>();
  types.AddComponent<CurrencyDisplay>();
  types.AddComponent<DisableWithPurchase>();
  types.AddComponent<CurrencyReward>();
  types.AddComponent<UnlockPurchase>();
  types.AddComponent<Vesprin::Ads::RewardedAdButton>();
  types.AddComponent<Vesprin::BannerDisplay>();
  types.AddComponent<BannerRoom>();
  types.AddComponent<AdButton>();
  types.AddComponent<AutoScrollAdButtons>();
  types.AddComponent<LinkToDownload>();
  types.AddComponent<TOSMenu>();
  types.AddComponent<NotificationReminder>();
  types.AddComponent<GiftPopUp>();
  types.AddComponent<RateMePopUp>();
  types.AddComponent<ShareButton>();
  // OnAnyChange is static, so this one entry covers the changes of all wallet objects that go
  // through OnModify.
  types.AddEvent("WalletChange", PurchaseObject::OnAnyChange);
  types.AddComponent<Vesprin::LiveOps::ActivateBetweenDates>();
  types.AddComponent<AnalyticsManager>();
  types.AddEvent("Analytics", AnalyticsManager::OnSend);
}
