/*
 * Decides, each time the component is enabled, whether to show the rating prompt, from two stored
 * preferences: a rated flag and the moment the current wait began. Due reads both and fills in
 * what is absent; AppRated sets the flag, which stops the prompt outside debug, and AppUnrated
 * restarts the wait.
 */
#include "services/RateMePopUp.h"

#include <chrono>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Links.h"
#include "services/RecieveDateTime.h"

namespace {
using Vesprin::LiveOps::RecieveDateTime;

// The text kept is the moment the wait began, not the moment it ends: Due adds the days when it
// compares.
void RemindFromNow() { Engine::PlayerPrefs::SetString(RateMePopUp::kReminderKey, Engine::Clock::UtcText(RecieveDateTime::GetNetworkTime())); }
}  // namespace

void RateMePopUp::Describe(Engine::Fields& fields) {
  fields("daysPassedReminder", daysPassedReminder, Engine::Range<int>{0, 3650})("appStoreLink", appStoreLink)(
      "activationEvent", activationEvent)("debug", debug);
  fields.Operation("AppRated", &RateMePopUp::AppRated);
  fields.Operation("AppUnrated", &RateMePopUp::AppUnrated);
}

void RateMePopUp::OnEnable() {
  // With debug on, Due is not called, so nothing is written to the preferences here.
  if (debug || Due()) activationEvent.Invoke();
}

bool RateMePopUp::Due() {
  if (!Engine::PlayerPrefs::HasKey(kRatedKey)) Engine::PlayerPrefs::SetInt(kRatedKey, 0);
  else if (Engine::PlayerPrefs::GetInt(kRatedKey) > 0) return false;
  if (!Engine::PlayerPrefs::HasKey(kReminderKey)) {
    RemindFromNow();  // the first launch never asks
    return false;
  }
  const std::string kept = Engine::PlayerPrefs::GetString(kReminderKey);
  const auto from = Engine::Clock::ParseUtc(kept);
  if (!from) {
    Engine::Log::Warning("The rating reminder's time \"" + kept + "\" does not read; its days start again now");
    RemindFromNow();
    return false;
  }
  // Both sides are moments: the days are counted the same in every time zone.
  return *from + std::chrono::days(daysPassedReminder) <= RecieveDateTime::GetNetworkTime();
}

void RateMePopUp::AppRated() {
  Engine::PlayerPrefs::SetInt(kRatedKey, 1);
  Engine::Links::Open(appStoreLink);
}

void RateMePopUp::AppUnrated() { RemindFromNow(); }
