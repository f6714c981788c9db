#pragma once

#include <string>

#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Vesprin::Ads {

/// A button that plays a rewarded video and, once the whole video was watched, gives what
/// its onRewardEvent says (gems, a doubled quest reward), then stays off for `cooldown`
/// seconds with the seconds left on its label. It waits (off) while no video has loaded.
/// The cooldown is counted on the network time (RecieveDateTime): moving the machine's clock
/// does not end it sooner.
class RewardedAdButton : public Engine::Component {
  ENGINE_TYPE_NAME(RewardedAdButton)

 public:
  float cooldown = 60.0f;                                // setting: seconds off after a video
  Engine::Handle<Engine::Text> remainingCooldownText;    // setting, optional
  std::string cooldownPrefix;                            // setting: written before the seconds
  std::string cooldownSuffix;                            // setting: written after them
  Engine::Hook onRewardEvent;                            // setting: what a watched video gives
  Engine::Hook onErrorEvent;                             // setting: a video that could not play
  /// The error text of a video that could not play, for code listeners (after onErrorEvent).
  Engine::Event<std::string> OnError;
  Engine::Handle<Engine::Button> button;                 // the button on the same object
  /// The start of the current cooldown (network time, UTC).
  Engine::ClockTime lastAdTime = Engine::ClockTime::min();

  bool IsOnCooldown() const;
  /// The button's click: plays a video when one has loaded.
  void ShowAd();
  void Ad_OnUserEarnedReward();
  void Ad_OnAdFailedToLoad(const std::string& error);
  /// What the label shows `remaining` seconds before the end of a cooldown: the seconds of
  /// the time left as a clock shows them (0 to 59), counted down from 59 for a minute.
  static int CooldownSeconds(double remaining);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine WaitForAdLoad();
  Engine::Routine Cooldown();
  void SetInteractable(bool on);

  Engine::Subscription click_;
};

}  // namespace Vesprin::Ads
