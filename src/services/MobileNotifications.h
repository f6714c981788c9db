#pragma once

#include <cstdint>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Vesprin::Notifications {

/// The game's one notification channel on the phone's (here the desktop's) local
/// notifications. Its first use in a run registers the channel and takes every notification
/// of the game still on show off the screen: the player is back.
class MobileNotifications {
 public:
  static constexpr const char* kChannelId = "channel_id";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic Notifications";

  /// Schedules a notification; the service chooses its identifier (answered; 0 without a
  /// service).
  static int SendNotification(const std::string& title, const std::string& text, Engine::ClockTime fireTime);
  /// Replaces the notification of that identifier while it is still to come; one already
  /// shown is left as it is and a new one is scheduled under the identifier.
  static void SendNotification(const std::string& title, const std::string& text, Engine::ClockTime fireTime,
                               int notificationId);
  static void CancelNotification(int notificationId);

 private:
  static bool Start();
};

}  // namespace Vesprin::Notifications

/// The unit of a reminder's delay.
enum class DelayType : std::int32_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Weeks = 4, Months = 5 };

/// Schedules, each time its scene starts, one reminder under a fixed identifier `delay`
/// units from now: it only ever fires once the player has stayed away that long.
class NotificationReminder : public Engine::Component {
  ENGINE_TYPE_NAME(NotificationReminder)

 public:
  std::string title;                  // setting
  std::string description;            // setting
  int id = 1;                         // setting: the same at every scheduling
  std::uint32_t delay = 1;            // setting
  DelayType delayType = DelayType::Days;  // setting

  void ScheduleNotification();
  Engine::ClockTime GetScheduleTime() const;
  /// `delay` units after `from`: seconds, minutes and hours as they pass; days, weeks and
  /// calendar months on the player's wall clock (the same time of day; a month on from
  /// January 31 is the last day of February).
  static Engine::ClockTime After(Engine::ClockTime from, std::uint32_t delay, DelayType unit);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
};

namespace Engine {
template <>
struct FieldCodec<DelayType> : EnumCodecBase<DelayType, FieldCodec<DelayType>> {
  static constexpr std::pair<DelayType, std::string_view> names[] = {
      {DelayType::Seconds, "Seconds"}, {DelayType::Minutes, "Minutes"}, {DelayType::Hours, "Hours"},
      {DelayType::Days, "Days"},       {DelayType::Weeks, "Weeks"},     {DelayType::Months, "Months"}};
};
}  // namespace Engine
