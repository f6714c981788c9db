#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/services/AdMediation.h"

namespace Engine {

class Button;
class GameObject;
class Image;
class Text;
class World;

/// Adverts on the desktop: the game's own house adverts, drawn by the game from authored
/// content, served as a mediation service serves: each kind loads a while after the service
/// starts (and again after each one shown), and every event comes in a later frame's answers
/// phase. Nothing is fetched from a network.
///
/// The content gives one template (kTemplate) holding a canvas with one HouseAdvertView for
/// each kind, switched off; the service copies it once, keeps the copy across scene loads
/// and switches on the view it shows. A kind the template lacks never loads ("no house
/// advert of that kind in the content").
///
/// For tests and scripts it can be told to have no fill (every load fails), to fail to show,
/// or to close a rewarded video early, as if the player closed it a second in.
class HouseAdverts final : public AdMediation {
 public:
  static constexpr const char* kTemplate = "HouseAdverts";

  struct Settings {
    double loadSeconds = 1.0;    // real seconds from the start (or the last one shown) to loaded
    double retrySeconds = 10.0;  // real seconds from a failed load to the next try
  };

  HouseAdverts(World& world, Settings settings);
  ~HouseAdverts() override;

  void SetUserConsent(bool consent) override { consent_ = consent; }
  void SetTagForUnderAgeOfConsent(bool underAge) override { underAge_ = underAge; }
  void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
  void Initialise() override;
  bool IsInitialised() const override { return initialised_; }
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerLoaded() const override { return Slot(AdKind::Banner).loaded; }
  float BannerHeightPixels() const override;
  bool IsInterstitialLoaded() const override { return Slot(AdKind::Interstitial).loaded; }
  void ShowInterstitial() override;
  bool IsRewardedVideoLoaded() const override { return Slot(AdKind::RewardedVideo).loaded; }
  void ShowRewardedVideo() override;

  // The test controls.
  void SetNoFill(bool on) { noFill_ = on; }
  void SetFailToShow(bool on) { failToShow_ = on; }
  void SetCloseEarly(bool on) { closeEarly_ = on; }
  bool consent() const { return consent_; }
  bool underAge() const { return underAge_; }
  bool doNotSell() const { return doNotSell_; }
  bool bannerShowing() const;

  /// What a view tells the service of the player (main thread, from the view's frame).
  void ViewClicked(AdKind kind);
  void ViewFinished(AdKind kind);
  void ViewClosed(AdKind kind);

  /// The copy of the adverts' template, once the service has made it (nullptr before).
  GameObject* overlay() const;

  /// The current world's house adverts, or nullptr.
  static HouseAdverts* Current();

 private:
  struct KindState {
    bool loaded = false;
    bool loading = false;
    double loadAt = 0.0;   // real time the load ends
    bool showing = false;  // a full-screen one is up
    double shownAt = 0.0;
  };
  struct Queued {
    std::int64_t dueFrame;
    AdKind kind;
    AdEvent event;
    std::string error;
  };

  KindState& Slot(AdKind kind) { return kinds_[static_cast<std::size_t>(kind)]; }
  const KindState& Slot(AdKind kind) const { return kinds_[static_cast<std::size_t>(kind)]; }
  void Tick();
  void Queue(AdKind kind, AdEvent event, std::string error = {});
  void StartLoading(AdKind kind, double afterSeconds);
  void FinishLoading(AdKind kind);
  /// The view of a kind in the overlay, making the overlay on first need; nullptr when the
  /// content has none.
  class HouseAdvertView* View(AdKind kind);
  void PlaceBanner();
  void PutUpBanner();

  World& world_;
  Settings settings_;
  bool consent_ = false;
  bool underAge_ = false;
  bool doNotSell_ = false;
  bool initialised_ = false;
  BannerPosition position_ = BannerPosition::Bottom;
  std::array<KindState, 3> kinds_{};
  std::vector<Queued> queue_;
  Handle<GameObject> overlay_;
  bool overlayTried_ = false;
  bool bannerWanted_ = false;
  bool noFill_ = false;
  bool failToShow_ = false;
  bool closeEarly_ = false;
  int system_ = 0;
};

/// One house advert on the screen: a banner, an interstitial card or a rewarded "video" (its
/// pictures played in turn for `seconds`, with a countdown; the reward is earned when it
/// runs out). Tapping the picture opens the advertised address; the close button closes it.
/// Times are real seconds: a paused game does not stop an advert.
class HouseAdvertView : public Component {
  ENGINE_TYPE_NAME(HouseAdvertView)

 public:
  AdKind kind = AdKind::Banner;          // setting
  std::vector<std::string> pictures;     // setting: art names; a banner or card shows one at random
  Handle<Image> picture;                 // setting: where the pictures go
  std::vector<std::string> captions;     // setting: the words that go with each picture
  Handle<Text> caption;                  // setting: where they go
  Handle<Button> clickArea;              // setting: tapping the advert
  Handle<Button> closeButton;            // setting
  Handle<Text> countdown;                // setting: a video's seconds left
  float seconds = 6.0f;                  // setting: a video's length (at least 5)
  float frameSeconds = 0.5f;             // setting: each picture's time in a video
  std::string address;                   // setting: what tapping opens

  /// Real seconds the advert has been up.
  float elapsed() const { return elapsed_; }
  bool finished() const { return finished_; }
  /// The player's close, as the close button gives it (scripts and tests press it too).
  void Close();
  void Click();

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowFrame(std::size_t index);

  float elapsed_ = 0.0f;
  bool finished_ = false;
  std::size_t shows_ = 0;
  Subscription closeClicked_;
  Subscription areaClicked_;
};

/// Installs the desktop's house adverts in the world.
HouseAdverts& InstallHouseAdverts(World& world, HouseAdverts::Settings settings = {});

template <>
struct FieldCodec<AdKind> : EnumCodecBase<AdKind, FieldCodec<AdKind>> {
  static constexpr std::pair<AdKind, std::string_view> names[] = {
      {AdKind::Banner, "banner"}, {AdKind::Interstitial, "interstitial"}, {AdKind::RewardedVideo, "rewardedVideo"}};
};

template <>
struct FieldCodec<BannerPosition> : EnumCodecBase<BannerPosition, FieldCodec<BannerPosition>> {
  static constexpr std::pair<BannerPosition, std::string_view> names[] = {{BannerPosition::Bottom, "Bottom"},
                                                                          {BannerPosition::Top, "Top"}};
};

}  // namespace Engine
