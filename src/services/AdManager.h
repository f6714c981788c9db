#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock/Clock.h"

class BoolPurchaseObject;

/// The game's adverts: starts the mediation service with the player's consent (given by
/// accepting the terms of service, which is what lets this be called at all), shows the
/// banner, decides when an interstitial may come between levels, and plays rewarded videos.
/// The no-adverts unlock switches the banner and the interstitials off, never the rewarded
/// videos. Its state lasts for the world's run: the free first interstitial, the spacing
/// between two and the unlock.
///
/// Times between adverts are read from the network time (RecieveDateTime), so that moving
/// the machine's clock does not bring an interstitial sooner.
class AdManager {
 public:
  /// Seconds at least between two interstitials.
  static constexpr float secondsBetweenAds = 45.0f;

  /// Keeps the unlock, then InitialiseAds(). The game manager calls it once the player has
  /// accepted the terms.
  static void Initialise(std::shared_ptr<BoolPurchaseObject> boolPurchaseObject);
  static void InitialiseAds();
  /// Shows the banner unless the unlock is owned.
  static void RequestBanner();
  /// Hides the banner.
  static void RemoveAllAds();
  /// Called when a level is won or lost: shows an interstitial when one may come. Requests
  /// before the adverts have started (the terms not yet accepted) are not counted at all.
  static void RequestInterstitial();
  static void OnInterstitialClosed() {}
  /// Plays a rewarded video when one has loaded (nothing at all happens otherwise).
  /// successAction runs once when the whole video was watched, however often and in
  /// whatever order its finished and closed events come; failAction gets the error text of
  /// a video that could not be shown. A video closed before its end calls neither.
  static void ShowVideoReward(std::function<void()> successAction, std::function<void(const std::string&)> failAction);
  static bool IsRewardAdReady();

  // The run's state, for displays and tests.
  static bool Initialised();
  static bool initialFreeGameUsed();
  /// When the last interstitial was shown (network time, UTC); the earliest time before one.
  static Engine::ClockTime lastAdShown();
  static std::shared_ptr<BoolPurchaseObject> adRemoval();
};
