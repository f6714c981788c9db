#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// The three kinds of advert a mediation service serves.
enum class AdKind { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
/// "banner", "interstitial" or "rewardedVideo", for log and trace lines.
std::string_view AdKindName(AdKind kind);

/// What an advert tells the game: closed; finished (the whole video was watched); clicked;
/// loaded; shown; failed to show or to load (with an error text); purchase.
enum class AdEvent { Closed, Finished, Clicked, Loaded, Shown, FailedToShow, FailedToLoad, Purchase };
/// "Closed", "Finished", "Clicked", "Loaded", "Shown", "FailedToShow", "FailedToLoad",
/// "Purchase".
std::string_view AdEventName(AdEvent event);

/// Where a banner sits: an edge of the screen, horizontally centred.
enum class BannerPosition { Bottom = 0, Top = 1 };

/// A phone's advert-mediation service, as the game asks it: the player's consent flags,
/// then a banner, interstitials and rewarded videos, each loaded by the service in its own
/// time. Each kind has one event handler; registering another replaces it. Events come on
/// the main thread, in a later frame than whatever caused them (never inside a call), in the
/// world's answers phase, as a phone's services hand them over.
class AdMediation : public WorldService {
 public:
  using Handler = std::function<void(AdEvent event, const std::string& error)>;

  /// Every event the service hands over, whichever handler takes it: the kind, the event and
  /// its error text ("" when it has none). The trace's view of the adverts.
  static inline Event<std::string, std::string, std::string> OnAnyEvent;
  /// Every banner shown or hidden and every full-screen advert asked for: the kind and
  /// "Show" or "Hide".
  static inline Event<std::string, std::string> OnRequest;

  ~AdMediation() override = default;

  virtual void SetUserConsent(bool consent) = 0;
  virtual void SetTagForUnderAgeOfConsent(bool underAge) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  /// Starts the service; it then begins loading. Initialising again does nothing more.
  virtual void Initialise() = 0;
  virtual bool IsInitialised() const = 0;

  virtual void SetBannerPosition(BannerPosition position) = 0;
  /// Shows the banner, as soon as one has loaded; it stays until hidden.
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerLoaded() const = 0;
  /// The height the shown banner takes at its edge, in screen pixels; 0 while none shows.
  virtual float BannerHeightPixels() const = 0;

  virtual bool IsInterstitialLoaded() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;

  /// The handler of one kind's events, in place of the one before (an empty one: none).
  void SetHandler(AdKind kind, Handler handler);

  /// The current world's service, or nullptr when the game runs without adverts.
  static AdMediation* Current();

 protected:
  /// Hands an event to its kind's handler (and to the trace). Called by the service in its
  /// answers phase only.
  void Deliver(AdKind kind, AdEvent event, const std::string& error = {});

 private:
  std::array<Handler, 3> handlers_;
};

}  // namespace Engine
