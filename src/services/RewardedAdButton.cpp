/*
 * Takes the button round a loop: wait for a video, play it, cool down, wait again. OnEnable
 * listens for clicks and starts WaitForAdLoad unless a video is ready; a click goes through ShowAd
 * to AdManager, and both the reward and the error callback end in Cooldown, which hands back to
 * WaitForAdLoad. Both routines set the button's interactable flag, so the callbacks stop what is
 * running before they start a cooldown. lastAdTime tells IsOnCooldown where the cooldown began.
 */
#include "services/RewardedAdButton.h"

#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/RecieveDateTime.h"

namespace Vesprin::Ads {
namespace {
Engine::ClockTime Now() { return Vesprin::LiveOps::RecieveDateTime::GetNetworkTime(); }

Engine::ClockTicks Seconds(double seconds) {
  return std::chrono::duration_cast<Engine::ClockTicks>(std::chrono::duration<double>(seconds));
}
}  // namespace

void RewardedAdButton::Describe(Engine::Fields& fields) {
  fields("cooldown", cooldown, Engine::Range<float>{0.0f, 86400.0f})("remainingCooldownText", remainingCooldownText)(
      "cooldownPrefix", cooldownPrefix)("cooldownSuffix", cooldownSuffix)("onRewardEvent", onRewardEvent)(
      "onErrorEvent", onErrorEvent);
  fields.State("IsOnCooldown", IsOnCooldown());
  fields.State("interactable", button ? button->interactable : false);
  fields.Operation("ShowAd", &RewardedAdButton::ShowAd);
}

bool RewardedAdButton::IsOnCooldown() const {
  // As "now minus the cooldown", which cannot run off the start of time.
  return lastAdTime > Now() - Seconds(cooldown);
}

int RewardedAdButton::CooldownSeconds(double remaining) {
  // Written as a negated test so that NaN gives 0 as well, like zero and negative times.
  if (!(remaining > 0.0)) return 0;
  // A clock counting down shows 59 for the first second of a minute left, 0 for the last.
  const long long whole = static_cast<long long>(std::ceil(remaining)) - 1;
  // With 90.0 seconds left, the ceiling less one is 89, shown as 29; 60.0 shows 59 and 0.4 shows
  // 0.
  return static_cast<int>(whole % 60);
}

void RewardedAdButton::Awake() {
  if (auto* own = gameObject().GetComponent<Engine::Button>()) button = own->handleAs<Engine::Button>();
}

void RewardedAdButton::OnEnable() {
  if (Engine::Button* b = button.Get()) click_ = b->onClick.Subscribe([this] { ShowAd(); });
  if (AdManager::IsRewardAdReady()) SetInteractable(true);
  else StartRoutine(WaitForAdLoad());
}

void RewardedAdButton::OnDisable() { click_.Reset(); }

void RewardedAdButton::SetInteractable(bool on) {
  if (Engine::Button* b = button.Get()) b->interactable = on;
}

// Looks once a frame, after the wait, so at least one frame passes before the button can come on
// again.
Engine::Routine RewardedAdButton::WaitForAdLoad() {
  SetInteractable(false);
  for (;;) {
    auto end = Engine::EndOfFrame();
    co_await end;
    if (AdManager::IsRewardAdReady()) break;
  }
  SetInteractable(true);
}

void RewardedAdButton::ShowAd() {
  // The callbacks hold a handle rather than `this`: if the button is gone when the answer comes,
  // they do nothing.
  auto self = handleAs<RewardedAdButton>();
  AdManager::ShowVideoReward(
      [self] {
        if (RewardedAdButton* b = self.Get()) b->Ad_OnUserEarnedReward();
      },
      [self](const std::string& error) {
        if (RewardedAdButton* b = self.Get()) b->Ad_OnAdFailedToLoad(error);
      });
}

void RewardedAdButton::Ad_OnUserEarnedReward() {
  onRewardEvent.Invoke();
  // A WaitForAdLoad still running would turn the button back on in the middle of the cooldown.
  StopAllRoutines();
  StartRoutine(Cooldown());
}

void RewardedAdButton::Ad_OnAdFailedToLoad(const std::string& error) {
  Engine::Log::Warning("(Vesprin/RewardedAdButton): Rewarded Ad failed to load with message: " + error);
  onErrorEvent.Invoke();
  OnError.Raise(error);
  StopAllRoutines();
  StartRoutine(Cooldown());
}

Engine::Routine RewardedAdButton::Cooldown() {
  // Set before the loop, because IsOnCooldown measures from it.
  lastAdTime = Now();
  SetInteractable(false);
  const Engine::ClockTime end = lastAdTime + Seconds(cooldown);
  for (;;) {
    auto frameEnd = Engine::EndOfFrame();
    co_await frameEnd;
    if (Engine::Text* label = remainingCooldownText.Get())
      label->text = cooldownPrefix +
                    std::to_string(CooldownSeconds(std::chrono::duration<double>(end - Now()).count())) + cooldownSuffix;
    if (!IsOnCooldown()) break;
  }
  // The label keeps its last value; the button waits for the next video.
  StartRoutine(WaitForAdLoad());
}

}  // namespace Vesprin::Ads
