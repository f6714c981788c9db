#pragma once

#include <optional>
#include <string>

#include "foundations/Singleton.h"
#include "platform/core/Handle.h"
#include "platform/ui/UiEvent.h"
#include "services/InvariantDate.h"

/// The terms-of-service gate: adverts (and the consent they need) start only once the
/// player has accepted the current terms. A player who accepted terms older than
/// `tosDateString` is asked again. The acceptance is kept under "tos_accepted" as the local
/// date and time in one fixed form, "2026-12-24T11:00:00+01:00" (ISO 8601 with the offset
/// from UTC), whatever the machine's language; a stored text that does not read in that
/// form counts as no acceptance, so the player is asked again rather than given adverts
/// without consent.
class TOSMenu : public Singleton<TOSMenu> {
  ENGINE_TYPE_NAME(TOSMenu)

 public:
  static constexpr const char* kAcceptedKey = "tos_accepted";

  Engine::Handle<Engine::GameObject> termsPanel;  // setting: shown when acceptance is needed
  /// Run on acceptance: the designer's calls, then code listeners (the game manager starts
  /// the adverts here when the terms were not yet accepted at its start).
  Engine::UiEvent<> onAccepted;
  InvariantDate tosDateString;  // setting: the current terms' date, "d/M/yyyy"
  std::string URL = "https://critterloop.example/privacy";  // setting: the privacy policy

  /// Whether the stored acceptance is later than the current terms; when it is not, the
  /// terms panel is shown (asking is what it does then).
  bool HasAcceptedTOS();
  /// The accept button: the acceptance's listeners, then the stored time.
  void OnAccepted();
  void UpdateAcceptedDate();
  void OpenPrivacyPolicy();

  /// The local wall time of a stored acceptance, or nothing when it does not read.
  struct WallTime {
    CalendarDate date;
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const WallTime&) const = default;
  };
  static std::optional<WallTime> ReadAcceptance(const std::string& text);
  /// Now as the acceptance is stored: local time with its offset.
  static std::string AcceptanceNow();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
};
