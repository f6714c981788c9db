/*
 * Runs the adverts as timers and a queue. A kind's load ends in Tick once real time reaches its
 * slot's loadAt, a Show call switches on that kind's view, and the view reports clicks, the end of
 * a video and closing back to the service. Nothing is announced on the spot: Queue stamps each
 * event with the next frame and Tick hands it over then. Interstitials and videos go round from
 * loaded to showing to closed and load again, while a banner stays loaded through hiding and
 * showing.
 */
#include "platform/services/HouseAdverts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Engine {
namespace {

// Tick walks the kinds in this order, so loads that end in the same frame are announced banner
// first, rewarded video last.
constexpr std::array<AdKind, 3> kKinds = {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo};
/// A video the service closes by itself (the close-early control) goes after this long.
constexpr double kEarlyCloseSeconds = 1.0;
/// The shortest rewarded video: anything shorter is not worth a reward.
constexpr float kShortestVideoSeconds = 5.0f;

}  // namespace

// ---- the service ---------------------------------------------------------------------------

HouseAdverts::HouseAdverts(World& world, Settings settings) : world_(world), settings_(settings) {
  // The callback holds `this`, so the destructor must take the system out of the world again.
  system_ = world.AddFrameSystem(FramePhase::Answers, [this] { Tick(); });
}

HouseAdverts::~HouseAdverts() { world_.RemoveFrameSystem(system_); }

// Gives nullptr as well when the world's mediation service is of another class.
HouseAdverts* HouseAdverts::Current() { return dynamic_cast<HouseAdverts*>(AdMediation::Current()); }

// Only the first call starts the loads; a later one would otherwise reset slots that are already
// loaded or showing.
void HouseAdverts::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  Log::Info(std::string("(Engine/HouseAdverts): started; consent ") + (consent_ ? "given" : "not given"));
  for (const AdKind kind : kKinds) StartLoading(kind, settings_.loadSeconds);
}

// Counts in real time, so a paused game still gets its adverts: started at 5.0 with a delay of
// 1.0, the load ends in the first Tick at 6.0 or later.
void HouseAdverts::StartLoading(AdKind kind, double afterSeconds) {
  KindState& slot = Slot(kind);
  slot.loading = true;
  slot.loaded = false;
  slot.loadAt = world_.time().realTime + afterSeconds;
}

// Ends a load in one of three ways: no fill queues a failure and tries again after retrySeconds, a
// missing view fails for good, and otherwise the slot becomes loaded. The retry repeats for as
// long as no fill is on, and succeeds once it is turned off and the view exists.
void HouseAdverts::FinishLoading(AdKind kind) {
  KindState& slot = Slot(kind);
  slot.loading = false;
  if (noFill_) {
    Queue(kind, AdEvent::FailedToLoad, "No fill");
    StartLoading(kind, settings_.retrySeconds);
    return;
  }
  if (!View(kind)) {
    Queue(kind, AdEvent::FailedToLoad, "no house advert of that kind in the content");
    return;  // the content will not grow one: no retry
  }
  slot.loaded = true;
  Queue(kind, AdEvent::Loaded);
  // A ShowBanner call that came before the load is honoured here.
  if (kind == AdKind::Banner) PutUpBanner();
}

// Loads are finished before the queue is emptied, yet their events still wait a frame, because
// Queue stamps them with frameCount + 1.
void HouseAdverts::Tick() {
  const double now = world_.time().realTime;
  for (const AdKind kind : kKinds) {
    KindState& slot = Slot(kind);
    if (slot.loading && now >= slot.loadAt) FinishLoading(kind);
  }
  const KindState& video = Slot(AdKind::RewardedVideo);
  if (closeEarly_ && video.showing && now - video.shownAt >= kEarlyCloseSeconds) {
    // Takes the same path as the player's close button. ViewClosed clears `showing`, so this
    // happens once for each video, and one closed before its end raises Closed without Finished.
    if (HouseAdvertView* view = View(AdKind::RewardedVideo)) view->Close();
  }
  // Events due by this frame, in the order they were raised; any raised while they are
  // handed over wait for the next frame.
  const std::int64_t frame = world_.time().frameCount;
  std::vector<Queued> due;
  // The partition must be stable to keep events in the order they were raised, such as Finished
  // before Closed.
  auto firstLater = std::stable_partition(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.dueFrame <= frame; });
  due.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(firstLater));
  // The due events leave the queue before any is delivered, since a listener that shows or closes
  // an advert makes Queue push onto this same vector.
  queue_.erase(queue_.begin(), firstLater);
  for (const Queued& q : due) Deliver(q.kind, q.event, q.error);
}

void HouseAdverts::Queue(AdKind kind, AdEvent event, std::string error) {
  queue_.push_back({world_.time().frameCount + 1, kind, event, std::move(error)});
}

// Finds a view among the direct children of the overlay's root; the first of the wanted kind wins.
// The overlay is made on the first call, and overlayTried_ allows a single attempt: a missing
// template is warned about once, and an overlay destroyed later is not made again.
HouseAdvertView* HouseAdverts::View(AdKind kind) {
  GameObject* root = overlay_.Get();
  if (!root && !overlayTried_) {
    overlayTried_ = true;
    const auto tmpl = world_.content() ? std::dynamic_pointer_cast<Template>(world_.content()->FindAsset(kTemplate)) : nullptr;
    if (tmpl) {
      const World::Scope current(world_);
      root = world_.Instantiate(*tmpl);
      if (root) {
        world_.KeepAcrossLoads(*root);
        overlay_ = root->handle();
      }
    }
    if (!root) Log::Warning(std::string("(Engine/HouseAdverts): no \"") + kTemplate + "\" template in the content: no adverts");
  }
  if (!root) return nullptr;
  for (int i = 0; i < root->transform().childCount(); ++i) {
    for (HouseAdvertView* view : root->transform().GetChild(i)->gameObject().GetComponents<HouseAdvertView>())
      if (view->kind == kind) return view;
  }
  return nullptr;
}

GameObject* HouseAdverts::overlay() const { return overlay_.Get(); }

// May be called before there is an overlay: the position is kept, and PutUpBanner places the
// banner again before switching it on.
void HouseAdverts::SetBannerPosition(BannerPosition position) {
  position_ = position;
  PlaceBanner();
}

// Stretches the banner across its parent's width and pins it to one edge. Anchors and pivot share
// y, so at the bottom (y = 0) the banner's lower edge lies on the parent's lower edge, and at the
// top (y = 1) the upper edges meet.
void HouseAdverts::PlaceBanner() {
  HouseAdvertView* view = overlay_ ? View(AdKind::Banner) : nullptr;
  RectTransform* rect = view ? view->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  const float y = position_ == BannerPosition::Bottom ? 0.0f : 1.0f;
  rect->anchorMin = {0.0f, y};
  rect->anchorMax = {1.0f, y};
  rect->pivot = {0.5f, y};
  rect->anchoredPosition = {0.0f, 0.0f};
}

// The wish outlasts the call: when no banner is loaded yet, FinishLoading acts on it later, unless
// HideBanner withdraws it first.
void HouseAdverts::ShowBanner() {
  OnRequest.Raise(std::string(AdKindName(AdKind::Banner)), "Show");
  bannerWanted_ = true;
  PutUpBanner();
}

void HouseAdverts::PutUpBanner() {
  // As a phone's: a banner asked for before it has loaded comes up once it has.
  if (!bannerWanted_ || !IsBannerLoaded()) return;
  HouseAdvertView* view = View(AdKind::Banner);
  if (!view) return;
  if (failToShow_) {
    Queue(AdKind::Banner, AdEvent::FailedToShow, "the banner could not be shown");
    return;
  }
  // A banner already up is left alone, so asking twice raises one Shown event.
  if (view->gameObject().activeSelf()) return;
  PlaceBanner();
  view->gameObject().SetActive(true);
  Queue(AdKind::Banner, AdEvent::Shown);
}

void HouseAdverts::HideBanner() {
  OnRequest.Raise(std::string(AdKindName(AdKind::Banner)), "Hide");
  bannerWanted_ = false;
  // Testing overlay_ first keeps a hide from creating the overlay just to switch it off.
  HouseAdvertView* view = overlay_ ? View(AdKind::Banner) : nullptr;
  if (view) view->gameObject().SetActive(false);
}

// The cast is needed because View may build the overlay and so is not const; with overlay_ tested
// first it only searches here.
bool HouseAdverts::bannerShowing() const {
  auto* self = const_cast<HouseAdverts*>(this);
  HouseAdvertView* view = overlay_ ? self->View(AdKind::Banner) : nullptr;
  return view && view->gameObject().activeInHierarchy();
}

float HouseAdverts::BannerHeightPixels() const {
  if (!bannerShowing()) return 0.0f;
  auto* self = const_cast<HouseAdverts*>(this);
  // bannerShowing() has just found this view, so the pointer is not null.
  const RectTransform* rect = self->View(AdKind::Banner)->gameObject().GetComponent<RectTransform>();
  return rect ? rect->screenRect().height : 0.0f;
}

// The request is raised even when nothing can be shown. Without a loaded advert, or with one
// already up, the call then ends with no event.
void HouseAdverts::ShowInterstitial() {
  OnRequest.Raise(std::string(AdKindName(AdKind::Interstitial)), "Show");
  KindState& slot = Slot(AdKind::Interstitial);
  HouseAdvertView* view = slot.loaded ? View(AdKind::Interstitial) : nullptr;
  if (!view || slot.showing) return;
  // The slot stays loaded after a failure to show, so a later call can still show this advert.
  if (failToShow_) {
    Queue(AdKind::Interstitial, AdEvent::FailedToShow, "the interstitial could not be shown");
    return;
  }
  slot.loaded = false;  // each advert is shown once; the next one loads after it closes
  slot.showing = true;
  slot.shownAt = world_.time().realTime;
  view->gameObject().SetActive(true);
  Queue(AdKind::Interstitial, AdEvent::Shown);
}

void HouseAdverts::ShowRewardedVideo() {
  OnRequest.Raise(std::string(AdKindName(AdKind::RewardedVideo)), "Show");
  KindState& slot = Slot(AdKind::RewardedVideo);
  HouseAdvertView* view = slot.loaded ? View(AdKind::RewardedVideo) : nullptr;
  if (!view || slot.showing) return;
  if (failToShow_) {
    Queue(AdKind::RewardedVideo, AdEvent::FailedToShow, "the video could not be played");
    return;
  }
  // Spent as it goes up: IsRewardedVideoLoaded() is false from here until the load that ViewClosed
  // starts has ended.
  slot.loaded = false;
  slot.showing = true;
  slot.shownAt = world_.time().realTime;
  view->gameObject().SetActive(true);
  Queue(AdKind::RewardedVideo, AdEvent::Shown);
}

void HouseAdverts::ViewClicked(AdKind kind) { Queue(kind, AdEvent::Clicked); }

void HouseAdverts::ViewFinished(AdKind kind) { Queue(kind, AdEvent::Finished); }

// The `showing` test makes a second close harmless: it neither raises another Closed nor restarts
// the load timer.
void HouseAdverts::ViewClosed(AdKind kind) {
  if (kind == AdKind::Banner) return;  // a banner goes only when the game hides it
  KindState& slot = Slot(kind);
  if (!slot.showing) return;
  slot.showing = false;
  if (HouseAdvertView* view = View(kind)) view->gameObject().SetActive(false);
  Queue(kind, AdEvent::Closed);
  StartLoading(kind, settings_.loadSeconds);
}

HouseAdverts& InstallHouseAdverts(World& world, HouseAdverts::Settings settings) {
  auto adverts = std::make_unique<HouseAdverts>(world, settings);
  // Taken before the move: ownership passes to the world, but the object stays where it is.
  HouseAdverts& installed = *adverts;
  world.InstallService<AdMediation>(std::move(adverts));
  return installed;
}

// ---- a view --------------------------------------------------------------------------------

void HouseAdvertView::Describe(Fields& fields) {
  fields("kind", kind)("pictures", pictures)("picture", picture)("captions", captions)("caption", caption)("clickArea", clickArea)("closeButton", closeButton)(
      "countdown", countdown)("seconds", seconds, Range<float>{kShortestVideoSeconds, 600.0f})(
      "frameSeconds", frameSeconds, Range<float>{0.05f, 60.0f})("address", address);
  fields.State("elapsed", elapsed_);
  fields.State("finished", finished_);
  fields.Operation("Close", &HouseAdvertView::Close);
  fields.Operation("Click", &HouseAdvertView::Click);
}

// Runs each time the service switches the view on, so a video starts again from zero with its
// reward unearned. shows_ is not reset, which is what moves a banner or card on: three pictures
// come up as 0, 1, 2, 0.
void HouseAdvertView::OnEnable() {
  elapsed_ = 0.0f;
  finished_ = false;
  if (Button* close = closeButton.Get()) closeClicked_ = close->onClick.Subscribe([this] { Close(); });
  if (Button* area = clickArea.Get()) areaClicked_ = area->onClick.Subscribe([this] { Click(); });
  // A banner or card shows its pictures in turn, one each time it comes up; a video plays
  // them from the first.
  if (kind == AdKind::RewardedVideo) ShowFrame(0);
  else ShowFrame(shows_++);
  if (Text* label = countdown.Get())
    label->text = kind == AdKind::RewardedVideo ? std::to_string(static_cast<int>(std::ceil(seconds))) : "";
}

// Pictures and captions wrap separately: with four pictures and two captions, index 6 gives
// picture 2 and caption 0. An empty list leaves its widget as it was.
void HouseAdvertView::ShowFrame(std::size_t index) {
  if (Image* image = picture.Get(); image && !pictures.empty()) image->sprite = pictures[index % pictures.size()];
  if (Text* words = caption.Get(); words && !captions.empty()) words->text = captions[index % captions.size()];
}

// Only a video does more than count time. With frameSeconds at 0.5, 2.3 seconds in gives picture
// index 4; with `seconds` at 6, 3.7 are left and the label rounds up to "4".
void HouseAdvertView::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  if (kind != AdKind::RewardedVideo || finished_) return;
  ShowFrame(static_cast<std::size_t>(elapsed_ / frameSeconds));
  const float left = std::max(0.0f, seconds - elapsed_);
  if (Text* label = countdown.Get())
    label->text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "Reward earned";
  if (left > 0.0f) return;
  // Set before the service is told, so Finished is raised once for each showing. The view stays up
  // until it is closed.
  finished_ = true;
  if (HouseAdverts* service = HouseAdverts::Current()) service->ViewFinished(kind);
}

// Drops both button subscriptions; OnEnable makes them again at the next showing.
void HouseAdvertView::Close() {
  closeClicked_.Reset();
  areaClicked_.Reset();
  if (HouseAdverts* service = HouseAdverts::Current()) service->ViewClosed(kind);
}

// The address opens at once, while the Clicked event reaches listeners in a later frame.
void HouseAdvertView::Click() {
  if (HouseAdverts* service = HouseAdverts::Current()) service->ViewClicked(kind);
  if (!address.empty()) Links::Open(address);
}

}  // namespace Engine
