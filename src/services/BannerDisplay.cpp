#include "services/BannerDisplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/AdMediation.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "services/Wallet.h"

namespace Vesprin {
namespace {

bool UnlockOwned() {
  const auto unlock = AdManager::adRemoval();
  return unlock && unlock->Unlocked();
}

}  // namespace

void BannerDisplay::Describe(Engine::Fields& fields) {
  fields("bannerAlign", bannerAlign);
  fields.Operation("ShowBanner", &BannerDisplay::ShowBanner);
}

std::size_t BannerDisplay::LiveCount() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? world->FindObjectsOfType<BannerDisplay>().size() : 0;
}

void BannerDisplay::OnEnable() {
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  if (ads && ads->IsBannerLoaded()) ShowBanner();
  else StartRoutine(WaitForAdsInitialized());
}

Engine::Routine BannerDisplay::WaitForAdsInitialized() {
  for (;;) {
    auto next = Engine::NextFrame();
    co_await next;
    Engine::AdMediation* ads = Engine::AdMediation::Current();
    if (ads && ads->IsBannerLoaded()) break;
  }
  ShowBanner();
}

void BannerDisplay::ShowBanner() {
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  if (!ads || UnlockOwned()) return;
  ads->SetHandler(Engine::AdKind::Banner, [](Engine::AdEvent event, const std::string& error) {
    Engine::Log::Info("(Vesprin/BannerDisplay): Banner " + std::string(Engine::AdEventName(event)) +
                      (error.empty() ? "" : ": " + error));
  });
  ads->SetBannerPosition(bannerAlign);
  ads->ShowBanner();
}

void BannerDisplay::OnDisable() {
  // This one is no longer live; another screen that wants the banner keeps it.
  Engine::World* world = Engine::World::TryCurrent();
  if (world)
    for (const BannerDisplay* other : world->FindObjectsOfType<BannerDisplay>())
      if (other != this) return;
  if (Engine::AdMediation* ads = Engine::AdMediation::Current()) ads->HideBanner();
}

}  // namespace Vesprin

void BannerRoom::Describe(Engine::Fields& fields) { fields.State("room", room_); }

void BannerRoom::LateUpdate() {
  Engine::RectTransform* rect = gameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return;
  const Engine::AdMediation* ads = Engine::AdMediation::Current();
  const float scale = rect->scaleFactor();
  const float room = ads && scale > 0.0f ? ads->BannerHeightPixels() / scale : 0.0f;
  if (room == room_) return;
  room_ = room;
  // The bottom edge moves up by the banner's height and the top stays where it is: measured
  // from the top, the element's place is the same whatever its height, so a panel that
  // slides in by its position still lands where it should.
  rect->pivot.y = 1.0f;
  rect->sizeDelta.y = -room;
}
