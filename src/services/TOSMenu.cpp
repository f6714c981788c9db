/*
 * Decides from a stored local time whether the terms still need accepting, and shows the panel if
 * so. Start runs OnAccepted by itself when the stored acceptance holds, so listeners hear of it on
 * both paths: a past acceptance and a press of the button. OnAccepted also writes the current time
 * over the stored one each time it runs.
 */
#include "services/TOSMenu.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Links.h"

void TOSMenu::Describe(Engine::Fields& fields) {
  fields("termsPanel", termsPanel)("onAccepted", onAccepted)("tosDateString", tosDateString)("URL", URL);
  fields.State("accepted", Engine::PlayerPrefs::GetString(kAcceptedKey));
  fields.Operation("OnAccepted", &TOSMenu::OnAccepted);
  fields.Operation("OpenPrivacyPolicy", &TOSMenu::OpenPrivacyPolicy);
}

void TOSMenu::Start() {
  if (HasAcceptedTOS()) OnAccepted();
}

// The 20 characters are 19 for date and time plus at least one for the zone. The fields are then
// taken as written, without applying the offset, so the result is wall time where the player
// accepted.
std::optional<TOSMenu::WallTime> TOSMenu::ReadAcceptance(const std::string& text) {
  // The absolute moment must read too: a text with a bad offset or a 25th hour is no time.
  if (text.size() < 20 || !Engine::Clock::ParseUtc(text)) return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char t = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &t, &h, &mi, &s) != 7 || t != 'T')
    return std::nullopt;
  return WallTime{{y, mo, d}, h, mi, s};
}

std::string TOSMenu::AcceptanceNow() {
  const Engine::LocalTime now = Engine::Clock::LocalNow();
  const long long offset = now.utcOffsetSeconds;
  // The sign is written apart, so the parts come from the absolute value: -12600 seconds is 210
  // minutes, written "-03:30".
  const long long minutes = std::llabs(offset) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02lld:%02lld", now.year, now.month, now.day, now.hour,
                now.minute, now.second, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

bool TOSMenu::HasAcceptedTOS() {
  bool accepted = false;
  if (Engine::PlayerPrefs::HasKey(kAcceptedKey)) {
    // A missing key or an unreadable text leaves `accepted` false. Exactly midnight on the terms'
    // day does not count as later.
    if (const auto when = ReadAcceptance(Engine::PlayerPrefs::GetString(kAcceptedKey))) {
      // Later than the start of the terms' day; terms without a date take any acceptance.
      accepted = !tosDateString.date || *when > WallTime{*tosDateString.date, 0, 0, 0};
    }
  }
  if (!accepted)
    if (Engine::GameObject* panel = termsPanel.Get()) panel->SetActive(true);
  return accepted;
}

void TOSMenu::OnAccepted() {
  // Listeners run before the new time is stored, so one that reads the key here finds the previous
  // value.
  onAccepted.Invoke();
  UpdateAcceptedDate();
}

void TOSMenu::UpdateAcceptedDate() { Engine::PlayerPrefs::SetString(kAcceptedKey, AcceptanceNow()); }

void TOSMenu::OpenPrivacyPolicy() { Engine::Links::Open(URL); }
