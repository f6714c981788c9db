/*
 * Drives the banner, the interstitials and the rewarded videos through the engine's AdMediation
 * service, with its own state held per world in AdManagerState. Initialise stores the unlock and
 * starts the service, and interstitial requests do nothing until that has happened. The unlock is
 * tested at each banner or interstitial request, while a subscription to its changes takes down a
 * banner already showing. Rewarded videos pass by both checks and need only a loaded video.
 */
#include "services/AdManager.h"

#include <chrono>
#include <limits>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldService.h"
#include "platform/services/AdMediation.h"
#include "services/RecieveDateTime.h"
#include "services/Wallet.h"

namespace {

using Engine::AdEvent;
using Engine::AdKind;

/// What the advert manager keeps for one world's run.
struct AdManagerState final : Engine::WorldService {
  explicit AdManagerState(Engine::World&) {}
  std::shared_ptr<BoolPurchaseObject> adRemoval;
  bool initialised = false;
  bool initialFreeGameUsed = false;
  // Starts at the earliest time, so the spacing test passes for the first interstitial.
  Engine::ClockTime lastAdShown = Engine::ClockTime::min();
  Engine::Subscription unlockWatch;
};

// Gives null when no world is current, so each caller tests the result before using it.
AdManagerState* State() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? &world->Service<AdManagerState>() : nullptr;
}

Engine::ClockTime Now() { return Vesprin::LiveOps::RecieveDateTime::GetNetworkTime(); }

bool Unlocked(const AdManagerState& state) { return state.adRemoval && state.adRemoval->Unlocked(); }

void LogOnly(const char* kind, AdEvent event, const std::string& error) {
  std::string line = std::string("(Vesprin/AdManager): ") + kind + " " + std::string(Engine::AdEventName(event));
  if (!error.empty()) line += ": " + error;
  Engine::Log::Info(line);
}

/// One rewarded video's actions, and whether it has paid or failed yet.
struct RewardedShow {
  // Either action may be empty; the handler tests each one before calling it.
  std::function<void()> success;
  std::function<void(const std::string&)> fail;
  // Whichever of paid and failed is set first blocks the other, so at most one of the two actions
  // runs, and only once.
  bool paid = false;
  bool failed = false;
};

}  // namespace

void AdManager::Initialise(std::shared_ptr<BoolPurchaseObject> boolPurchaseObject) {
  AdManagerState* state = State();
  if (!state) return;
  // Stored before InitialiseAds, which reads it to choose between hiding the banner and requesting
  // one. A null unlock counts as not owned.
  state->adRemoval = std::move(boolPurchaseObject);
  InitialiseAds();
}

void AdManager::InitialiseAds() {
  AdManagerState* state = State();
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  if (!state || !ads) {
    Engine::Log::WarnOnce("(Vesprin/AdManager): no advert service on this machine; the game runs without adverts");
    // initialised stays false here, so RequestInterstitial keeps returning early.
    return;
  }
  // Consent comes with the terms the player accepted to get here.
  ads->SetUserConsent(true);
  ads->SetTagForUnderAgeOfConsent(false);
  ads->SetDoNotSell(false);
  ads->Initialise();
  ads->SetBannerPosition(Engine::BannerPosition::Bottom);
  // Set before the unlock is tested, so Initialised() is true for a player who owns the unlock as
  // well.
  state->initialised = true;
  // An owner gets no banner request, no log handlers and no watch on the unlock. Rewarded videos
  // still play, as ShowVideoReward sets its own handler.
  if (Unlocked(*state)) {
    RemoveAllAds();
    return;
  }
  ads->SetHandler(AdKind::Banner, [](AdEvent e, const std::string& error) { LogOnly("Banner", e, error); });
  ads->SetHandler(AdKind::Interstitial, [](AdEvent e, const std::string& error) { LogOnly("Interstitial", e, error); });
  // Covers an unlock bought during play: the banner goes at once, and later requests stop at their
  // own Unlocked test.
  if (state->adRemoval) state->unlockWatch = state->adRemoval->OnChange.Subscribe([] { RemoveAllAds(); });
  RequestBanner();
}

void AdManager::RequestBanner() {
  AdManagerState* state = State();
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  if (!state || !ads || Unlocked(*state)) return;
  ads->ShowBanner();
}

void AdManager::RemoveAllAds() {
  if (Engine::AdMediation* ads = Engine::AdMediation::Current()) ads->HideBanner();
}

void AdManager::RequestInterstitial() {
  AdManagerState* state = State();
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  if (!state || !ads || !state->initialised) return;
  if (Unlocked(*state)) return;
  // Owners have already returned above, so their requests do not use up the free game.
  if (!state->initialFreeGameUsed) {
    state->initialFreeGameUsed = true;  // the first game of every run goes without one
    return;
  }
  const Engine::ClockTime now = Now();
  const auto spacing = std::chrono::duration_cast<Engine::ClockTicks>(std::chrono::duration<double>(secondsBetweenAds));
  // Compared as "now minus the spacing", which cannot run off the start of time.
  if (state->lastAdShown < now - spacing && ads->IsInterstitialLoaded()) {
    // Stamped only when an advert is handed to the service, so a request with nothing loaded does
    // not restart the wait. After one at 12:00:00, a request at 12:00:45 exactly still fails the
    // strict comparison; one just after it passes.
    state->lastAdShown = now;
    ads->ShowInterstitial();
  }
}

void AdManager::ShowVideoReward(std::function<void()> successAction, std::function<void(const std::string&)> failAction) {
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  const bool loaded = ads && ads->IsRewardedVideoLoaded();
  Engine::Log::Info(std::string("Attempting video ad, is loaded: ") + (loaded ? "True" : "False"));
  // Neither action is called in this case; IsRewardAdReady lets a caller ask beforehand.
  if (!loaded) return;
  // Shared so that every copy of the handler sees the same flags, and so that they outlive this
  // call.
  auto show = std::make_shared<RewardedShow>(RewardedShow{std::move(successAction), std::move(failAction)});
  // Installed before the video is shown, so that events raised during that call already reach this
  // video's actions.
  ads->SetHandler(AdKind::RewardedVideo, [show](AdEvent event, const std::string& error) {
    Engine::Log::Info("RewardVideoDelegate:" + std::string(Engine::AdEventName(event)) + "\n" + error);
    switch (event) {
      case AdEvent::Closed:
        Engine::Log::Info("(Vesprin/AdManager): Rewarded video ad has been closed.");
        // Neither flag changes on a close, so a Finished event that comes after it still pays if
        // nothing has been paid yet.
        break;
      case AdEvent::Finished:
        // Paid once per video watched: a second finished event, or one after the close,
        // gives nothing more.
        if (!show->paid && !show->failed) {
          // Set before the action runs, so a second Finished event arriving during it does not pay
          // again.
          show->paid = true;
          if (show->success) show->success();
        }
        Engine::Log::Info("(Vesprin/AdManager): Rewarded video ad has finished playing, giving rewards to the player.");
        break;
      case AdEvent::Clicked:
        Engine::Log::Info("(Vesprin/AdManager): Rewarded video ad has been clicked.");
        break;
      case AdEvent::Shown:
        Engine::Log::Info("(Vesprin/AdManager): Rewarded video ad has shown successfully.");
        break;
      case AdEvent::FailedToShow:
        if (!show->paid && !show->failed) {
          show->failed = true;
          if (show->fail) show->fail(error);
        }
        Engine::Log::Warning("(Vesprin/AdManager): Rewarded video ad failed to show with error message:" + error);
        break;
      default:
        break;
    }
  });
  ads->ShowRewardedVideo();
}

bool AdManager::IsRewardAdReady() {
  Engine::AdMediation* ads = Engine::AdMediation::Current();
  return ads && ads->IsRewardedVideoLoaded();
}

bool AdManager::Initialised() {
  const AdManagerState* state = State();
  return state && state->initialised;
}

bool AdManager::initialFreeGameUsed() {
  const AdManagerState* state = State();
  return state && state->initialFreeGameUsed;
}

Engine::ClockTime AdManager::lastAdShown() {
  const AdManagerState* state = State();
  // Without a world the answer is the same as before the first interstitial.
  return state ? state->lastAdShown : Engine::ClockTime::min();
}

std::shared_ptr<BoolPurchaseObject> AdManager::adRemoval() {
  const AdManagerState* state = State();
  return state ? state->adRemoval : nullptr;
}
