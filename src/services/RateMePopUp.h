#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"

/// Asks for a rating some days after the first launch, again that many days after each
/// "later", and never once the player chose to rate. Its times are network times (UTC) kept
/// under "nextRateMeReminder" in one fixed form, "2026-12-24T10:00:00Z", whatever the
/// machine's language; a kept text that does not read in it counts as written now, so the
/// days start again rather than the prompt coming at once or never.
class RateMePopUp : public Engine::Component {
  ENGINE_TYPE_NAME(RateMePopUp)

 public:
  static constexpr const char* kRatedKey = "appRated";
  static constexpr const char* kReminderKey = "nextRateMeReminder";

  int daysPassedReminder = 3;    // setting
  std::string appStoreLink;      // setting: the store page opened for rating
  Engine::Hook activationEvent;  // setting: shows the prompt
  bool debug = false;            // setting: shows it every time

  /// The rate button: never asked again; the store page opens.
  void AppRated();
  /// The later button: asked again daysPassedReminder days from now.
  void AppUnrated();
  /// Whether the prompt is due now, writing what a first launch writes.
  bool Due();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};
