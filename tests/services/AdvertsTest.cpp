/*
 * Checks when adverts may start, show and pay, using a mediation service that the tests drive by
 * hand. AdManager sits between the two ends: tests call its requests, the fake counts what reaches
 * it, and events sent back through the fake lead to the reward or failure actions. The same
 * fixture covers the rewarded button with its cooldown, the terms menu that holds the adverts back
 * until acceptance, and the opening of links. Time moves only by stepping a world whose clock is
 * fixed, so the gaps and cooldowns come out the same in each run.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AdMediation.h"
#include "platform/services/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/RewardedAdButton.h"
#include "services/TOSMenu.h"
#include "services/Wallet.h"
#include "support/TestWorld.h"

namespace {

using Engine::AdEvent;
using Engine::AdKind;
using Engine::Json;

/// A mediation service whose adverts are loaded when the test says, and whose events the
/// test hands over: what the advert manager makes of each answer, in any order.
class FakeMediation final : public Engine::AdMediation {
 public:
  void SetUserConsent(bool c) override { consent = c; }
  void SetTagForUnderAgeOfConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void Initialise() override { initialised = true; }
  bool IsInitialised() const override { return initialised; }
  void SetBannerPosition(Engine::BannerPosition) override {}
  void ShowBanner() override { banner = true; }
  void HideBanner() override { banner = false; }
  // Banner and interstitial report themselves loaded at all times, so an advert that does not show
  // was held back by the manager and not by a missing load.
  bool IsBannerLoaded() const override { return true; }
  float BannerHeightPixels() const override { return banner ? 150.0f : 0.0f; }
  bool IsInterstitialLoaded() const override { return true; }
  void ShowInterstitial() override { ++interstitials; }
  bool IsRewardedVideoLoaded() const override { return videoLoaded; }
  void ShowRewardedVideo() override { ++videos; }
  // Hands an event over at the moment the test picks, even in an order or number that a real video
  // would hardly produce.
  void Send(AdKind kind, AdEvent event, const std::string& error = {}) { Deliver(kind, event, error); }

  bool consent = false, initialised = false, banner = false, videoLoaded = true;
  int interstitials = 0, videos = 0;
};

/// Installs a fake mediation service in the world and hands it back.
FakeMediation* InstallFake(Engine::World& world) {
  // The world takes ownership with the move, so the plain pointer has to be read first. It is for
  // looking and sending events, and is good while the world keeps the service.
  auto fake = std::make_unique<FakeMediation>();
  FakeMediation* installed = fake.get();
  world.InstallService<Engine::AdMediation>(std::move(fake));
  return installed;
}

class AdvertsTest : public TestSupport::TestWorld {
 protected:
  AdvertsTest() {
    // The unlock has to be loaded before Find can return it. The fixture keeps it for the whole
    // test, so its state carries over to further worlds made on the same content.
    content.LoadAssets({{"NoAds.json", Json::parse(R"({"type": "BoolPurchaseObject", "name": "NoAds", "payoutSubtype": "noads"})")}});
    noAds = content.Find<BoolPurchaseObject>("NoAds");
    ads = InstallFake(world);
    world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
  }
  /// Lets that many seconds of the world's clock pass (the network time follows it here).
  void Wait(double seconds) {
    // Steps are a tenth of a second, so 30.2 seconds make 302 steps. Adding 0.5 before the cut to
    // int keeps a product just under a whole number from losing a step.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) world.Step(0.1f);
  }
  // Settings for a second world: it shares the content, and with it the unlock, but has a data
  // folder of its own. The content is held by pointer and must outlive that world.
  Engine::WorldDef Fresh() {
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dataDir / "another run";
    return def;
  }
  std::shared_ptr<BoolPurchaseObject> noAds;
  FakeMediation* ads = nullptr;
};

TEST_F(AdvertsTest, InterstitialsSkipTheFirstRequestAndKeep45SecondsApart) {
  // Seconds after the interstitial shown by the second request, and whether one more shows.
  struct Case {
    double after;
    bool shown;
  };
  // The three waits lie on both sides of the 45 seconds: 440 steps are too few and 460 are enough.
  // The exact limit is left out, as summed tenths need not land on it.
  for (const Case c : {Case{30, false}, Case{44, false}, Case{46, true}}) {
    SCOPED_TRACE(c.after);
    Engine::World run(Fresh());  // a run of its own: the newest world is the current one
    // Hides the fixture's pointer of the same name on purpose: the counts below must come from the
    // service of this run's world.
    FakeMediation* ads = InstallFake(run);
    run.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
    AdManager::RequestInterstitial();  // before the adverts start: not even counted
    AdManager::Initialise(noAds);
    AdManager::RequestInterstitial();
    EXPECT_EQ(ads->interstitials, 0) << "the first request of a run is free, loaded or not";
    AdManager::RequestInterstitial();
    EXPECT_EQ(ads->interstitials, 1);
    for (int i = 0; i < static_cast<int>(c.after * 10 + 0.5); ++i) run.Step(0.1f);
    AdManager::RequestInterstitial();
    EXPECT_EQ(ads->interstitials, c.shown ? 2 : 1);
  }
}

TEST_F(AdvertsTest, TheUnlockHidesTheBannerAtOnceAndStopsInterstitialsButNeverRewardedVideos) {
  AdManager::Initialise(noAds);
  EXPECT_TRUE(ads->consent);
  EXPECT_TRUE(ads->banner);
  // Uses up the free first request. Without the unlock the next one would show an interstitial, so
  // the zero below is the unlock's doing.
  AdManager::RequestInterstitial();
  noAds->SetUnlocked(true);
  EXPECT_FALSE(ads->banner) << "bought while the banner shows: it goes at once";
  AdManager::RequestInterstitial();
  EXPECT_EQ(ads->interstitials, 0);
  // Asking outright must not bring the banner back either.
  AdManager::RequestBanner();
  EXPECT_FALSE(ads->banner);
  int paid = 0;
  AdManager::ShowVideoReward([&] { ++paid; }, {});
  ads->Send(AdKind::RewardedVideo, AdEvent::Finished);
  EXPECT_EQ(paid, 1) << "rewarded videos go on with the unlock";

  // A run that starts with the unlock owned never shows a banner.
  Engine::World next(Fresh());
  // The unlock set above is still on, because both worlds are given the same object. The service
  // starts all the same, and just the banner stays away.
  FakeMediation* nextAds = InstallFake(next);
  AdManager::Initialise(noAds);
  EXPECT_TRUE(nextAds->initialised);
  EXPECT_FALSE(nextAds->banner);
}

TEST_F(AdvertsTest, AWatchedVideoPaysOnceWhateverOrderItsEventsComeIn) {
  struct Case {
    const char* name;
    std::vector<AdEvent> events;
    int paid;
    int failed;
  };
  // Finished is what pays, and a second one adds nothing. Closed settles nothing by itself, since
  // Finished may still follow it, as in the second case. A failure is reported once, and a
  // Finished after it no longer pays.
  const std::vector<Case> cases = {
      {"finished then closed", {AdEvent::Shown, AdEvent::Finished, AdEvent::Closed}, 1, 0},
      {"closed then finished", {AdEvent::Shown, AdEvent::Closed, AdEvent::Finished}, 1, 0},
      {"finished twice", {AdEvent::Finished, AdEvent::Finished, AdEvent::Closed, AdEvent::Finished}, 1, 0},
      {"closed before its end", {AdEvent::Shown, AdEvent::Clicked, AdEvent::Closed}, 0, 0},
      {"failed to show, twice", {AdEvent::FailedToShow, AdEvent::FailedToShow, AdEvent::Finished}, 0, 1},
  };
  AdManager::Initialise(noAds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh counters for each case, caught by reference: the cases share one manager, so a payment
    // that reached an earlier case's action would be missing here.
    int paid = 0, failed = 0;
    AdManager::ShowVideoReward([&] { ++paid; }, [&](const std::string&) { ++failed; });
    for (const AdEvent e : c.events) ads->Send(AdKind::RewardedVideo, e, e == AdEvent::FailedToShow ? "no video" : "");
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(failed, c.failed);
  }
  // Nothing loaded: neither action, nothing shown.
  ads->videoLoaded = false;
  Engine::LogCapture log;
  int called = 0;
  // Both actions raise the same counter, so one zero shows that neither ran.
  AdManager::ShowVideoReward([&] { ++called; }, [&](const std::string&) { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Attempting video ad, is loaded: False"));
}

TEST_F(AdvertsTest, TheButtonPaysThenCoolsDownCountingItsSeconds) {
  content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 0})")}});
  AdManager::Initialise(noAds);
  // The button names its parts by path: the label it writes the seconds to, and the object whose
  // CurrencyReward it calls. A paid video therefore adds 25 gems through the scene's own wiring,
  // not through the test.
  Build(Json::parse(R"({"name": "Watch", "components": [
      {"type": "Button"},
      {"type": "RewardedAdButton", "cooldown": 60, "remainingCooldownText": "/Watch/Label",
       "onRewardEvent": [{"target": "/Watch", "call": "CurrencyReward.Give"}]},
      {"type": "CurrencyReward", "currency": "Gems", "amount": 25}],
    "children": [{"name": "Label", "components": [{"type": "Text"}]}]})"));
  Step();
  auto* button = world.Find("/Watch")->GetComponent<Vesprin::Ads::RewardedAdButton>();
  auto* label = world.Find("/Watch/Label")->GetComponent<Engine::Text>();
  const auto gems = content.Find<CurrencyPurchaseObject>("Gems");
  ASSERT_TRUE(button->button->interactable);
  button->ShowAd();
  // Closed with no Finished before it: the player left early, which must cost neither a reward nor
  // a wait.
  ads->Send(AdKind::RewardedVideo, AdEvent::Closed);
  Step();
  EXPECT_EQ(gems->Count(), 0) << "closed early: no reward";
  EXPECT_TRUE(button->button->interactable) << "and no cooldown";

  button->ShowAd();
  ads->Send(AdKind::RewardedVideo, AdEvent::Finished);
  ads->Send(AdKind::RewardedVideo, AdEvent::Closed);
  Step();
  EXPECT_EQ(gems->Count(), 25);
  EXPECT_FALSE(button->button->interactable);
  EXPECT_EQ(label->text, "59");
  // The extra 0.2 keeps the time left clear of a whole second, where the label changes. About 29.8
  // seconds remain, which show as 29.
  Wait(30.2);
  EXPECT_EQ(label->text, "29");
  // Together with the wait before, 60.2 seconds have passed, just over the cooldown of 60.
  Wait(30);
  EXPECT_TRUE(button->button->interactable) << "cooled down, and a video is loaded";
  EXPECT_EQ(label->text, "0") << "the label keeps its last value";
}

TEST(RewardedAdButtonTest, TheLabelShowsTheSecondsAClockCountingDownShows) {
  // Seconds left, and what the label says.
  const std::vector<std::pair<double, int>> cases = {{60.0, 59}, {59.5, 59}, {30.2, 30}, {30.0, 29}, {0.3, 0},
                                                     {0.0, 0},   {-2.0, 0},  {90.0, 29}, {61.0, 0}};
  // A whole second already shows the one below it, and minutes are dropped: 60.0 gives 59, 30.2
  // gives 30, 90.0 stands at 1:29 and gives 29, and 61.0 stands at 1:00 and gives 0. Nothing goes
  // below 0.
  for (const auto& [left, shown] : cases) EXPECT_EQ(Vesprin::Ads::RewardedAdButton::CooldownSeconds(left), shown) << left;
}

TEST_F(AdvertsTest, NoAdvertStartsBeforeTheTermsAreAccepted) {
  Build(Json::parse(R"({"name": "Terms", "components": [{"type": "TOSMenu", "termsPanel": "/Terms/Panel", "tosDateString": "1/6/2026"}],
                        "children": [{"name": "Panel", "active": false}]})"));
  Build(Json::parse(R"({"name": "Game", "components": [{"type": "GameManager", "noAdsObject": "NoAds"}]})"));
  Step(3);
  EXPECT_FALSE(ads->initialised);
  EXPECT_FALSE(ads->banner);
  EXPECT_TRUE(world.Find("/Terms/Panel")->activeSelf()) << "a first start asks";
  // Made before acceptance, so it must not use up the free request; if it did, the request after
  // acceptance would show an interstitial.
  AdManager::RequestInterstitial();
  // Acceptance is what sets the adverts going: service, consent and banner are checked straight
  // after it, with no step between.
  world.Find("/Terms")->GetComponent<TOSMenu>()->OnAccepted();
  EXPECT_TRUE(ads->initialised);
  EXPECT_TRUE(ads->consent);
  EXPECT_TRUE(ads->banner);
  AdManager::RequestInterstitial();
  EXPECT_EQ(ads->interstitials, 0) << "the free first one counts from the adverts' start";
  // What acceptance stored must pass the menu's own reader, or the player would be asked again at
  // the next start.
  EXPECT_TRUE(TOSMenu::ReadAcceptance(Engine::PlayerPrefs::GetString("tos_accepted"))) << Engine::PlayerPrefs::GetString("tos_accepted");
}

TEST_F(AdvertsTest, TermsAcceptedBeforeTheirDateOrInAnotherFormAreAskedAgain) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    bool accepted;
  };
  // The terms' date is read day first, as 1 June 2026. The first case is still 31 May in UTC, at
  // 22:00:01, yet counts: the date as written with its offset decides.
  const std::vector<Case> cases = {
      {"2026-06-01T00:00:01+02:00", true},  // the terms' own day, local
      {"2026-07-10T09:30:00-05:00", true},
      {"2026-05-31T23:59:59+00:00", false},  // the day before the terms
      {"31/05/2026 10:00:00", false},        // a culture's own form: not one the game writes
      {"6/2/2026 10:00:00 AM", false},
      {"", false},
      {nullptr, false},
  };
  Build(Json::parse(R"({"name": "Terms", "components": [{"type": "TOSMenu", "termsPanel": "/Terms/Panel", "tosDateString": "1/6/2026"}],
                        "children": [{"name": "Panel", "active": false}]})"));
  auto* terms = world.Find("/Terms")->GetComponent<TOSMenu>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "nothing");
    // Stored values outlive a case, so the key goes first; a null case then really has nothing
    // stored.
    Engine::PlayerPrefs::DeleteKey("tos_accepted");
    if (c.stored) Engine::PlayerPrefs::SetString("tos_accepted", c.stored);
    // HasAcceptedTOS also opens the panel when the answer is no, so the panel is closed before
    // each question to show what this one did.
    world.Find("/Terms/Panel")->SetActive(false);
    EXPECT_EQ(terms->HasAcceptedTOS(), c.accepted);
    EXPECT_EQ(world.Find("/Terms/Panel")->activeSelf(), !c.accepted) << "asking shows the panel";
  }
}

TEST(LinksTest, OnlyWebAddressesAreOpened) {
  // The scheme is matched whatever its case and must be http or https, with a host after it. An
  // empty host, a space inside the host or a missing scheme is refused.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"https://critterloop.example/privacy", true}, {"HTTP://example.org", true},  {"http://example.org:8080/a?b#c", true},
      {"file:///etc/passwd", false},                {"javascript:alert(1)", false}, {"market://details?id=x", false},
      {"https://", false},                           {"https:///path", false},       {"https://exa mple.org", false},
      {"", false},                                   {"critterloop.example", false}};
  for (const auto& [url, web] : cases) EXPECT_EQ(Engine::Links::IsWebAddress(url), web) << url;
}

TEST_F(AdvertsTest, ARefusedAddressIsAWarningNamingIt) {
  // With NoLinks an accepted address is logged and not opened, so the test starts no browser. Open
  // still returns true for it, which sets it apart from a refused one.
  Engine::InstallLinkOpener(world, std::make_unique<Engine::NoLinks>());
  Engine::LogCapture log;
  EXPECT_FALSE(Engine::Links::Open("file:///home/player/.ssh/id_rsa"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "\"file:///home/player/.ssh/id_rsa\""));
  EXPECT_TRUE(Engine::Links::Open("https://critterloop.example/store"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Not opening https://critterloop.example/store"));
}

}  // namespace
