/*
 * Schedules local notifications through one channel and works out when a reminder is due. The
 * sending and cancelling calls first pass through MobileNotifications::Start, which finds the
 * service and does the set-up once per world; without a service they do nothing more. A reminder
 * sends under its own fixed id when its scene starts, so scheduling it again replaces the pending
 * one instead of adding a second.
 */
#include "services/MobileNotifications.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldService.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/LocalNotifications.h"

namespace Vesprin::Notifications {
namespace {

/// Whether this world's run has used the notifications yet.
struct NotificationsStarted final : Engine::WorldService {
  explicit NotificationsStarted(Engine::World&) {}
  // Kept per world, so a new world registers the channel and clears the displayed notifications
  // again.
  bool started = false;
};

}  // namespace

bool MobileNotifications::Start() {
  Engine::LocalNotifications* service = Engine::LocalNotifications::Current();
  if (!service) {
    Engine::Log::WarnOnce("(Vesprin/MobileNotifications): no notification service; reminders are not scheduled");
    return false;
  }
  auto& started = Engine::World::Current().Service<NotificationsStarted>();
  if (!started.started) {
    started.started = true;
    service->RegisterChannel({kChannelId, kChannelName, kChannelDescription});
    service->CancelAllDisplayed();
  }
  return true;
}

int MobileNotifications::SendNotification(const std::string& title, const std::string& text, Engine::ClockTime fireTime) {
  if (!Start()) return 0;
  return Engine::LocalNotifications::Current()->SendNotification({0, title, text, kChannelId, fireTime});
}

void MobileNotifications::SendNotification(const std::string& title, const std::string& text, Engine::ClockTime fireTime,
                                           int notificationId) {
  if (!Start()) return;
  Engine::LocalNotifications* service = Engine::LocalNotifications::Current();
  const Engine::LocalNotification n{notificationId, title, text, kChannelId, fireTime};
  if (service->IsScheduled(notificationId)) service->UpdateScheduledNotification(n);
  else service->SendNotification(n);
}

void MobileNotifications::CancelNotification(int notificationId) {
  if (!Start()) return;
  Engine::LocalNotifications::Current()->CancelNotification(notificationId);
}

}  // namespace Vesprin::Notifications

void NotificationReminder::Describe(Engine::Fields& fields) {
  // The id range starts at 1, which keeps 0 free: SendNotification passes 0 when the service is to
  // choose the id, and returns 0 when there is no service.
  fields("title", title)("description", description)("id", id, Engine::Range<int>{1, 1 << 30})("delay", delay)(
      "delayType", delayType);
  fields.Operation("ScheduleNotification", &NotificationReminder::ScheduleNotification);
}

void NotificationReminder::Start() { ScheduleNotification(); }

void NotificationReminder::ScheduleNotification() {
  Vesprin::Notifications::MobileNotifications::SendNotification(title, description, GetScheduleTime(), id);
}

Engine::ClockTime NotificationReminder::GetScheduleTime() const { return After(Engine::Clock::UtcNow(), delay, delayType); }

Engine::ClockTime NotificationReminder::After(Engine::ClockTime from, std::uint32_t delay, DelayType unit) {
  using std::chrono::seconds;
  // Widened before the multiplications below: 4,000,000 hours are 14,400,000,000 seconds, more
  // than 32 bits hold.
  const long long n = delay;
  switch (unit) {
    case DelayType::Seconds: return from + seconds(n);
    case DelayType::Minutes: return from + seconds(n * 60);
    case DelayType::Hours: return from + seconds(n * 3600);
    case DelayType::Days:
    case DelayType::Weeks:
    case DelayType::Months: break;
    default: return from;  // an unknown unit: now
  }
  // On the wall clock: the date moves, the time of day stays, whatever the clocks do in
  // between (a change to summer time makes that day 23 hours).
  const Engine::LocalTime local = Engine::Clock::ToLocal(from);
  const std::chrono::year_month_day start{std::chrono::year(local.year), std::chrono::month(static_cast<unsigned>(local.month)),
                                          std::chrono::day(static_cast<unsigned>(local.day))};
  std::chrono::sys_days target;
  if (unit == DelayType::Months) {
    // Adding months carries into the year and leaves the day aside: November 2023 plus 3 gives
    // February 2024.
    std::chrono::year_month ym = std::chrono::year_month(start.year(), start.month()) + std::chrono::months(n);
    const unsigned last = static_cast<unsigned>(std::chrono::year_month_day_last(ym.year(), std::chrono::month_day_last(ym.month())).day());
    // Cut to the length of the target month, because sys_days would roll 31 February over into
    // March: 31 January 2023 plus one month gives 28 February.
    const unsigned day = std::min(static_cast<unsigned>(start.day()), last);
    target = std::chrono::sys_days(std::chrono::year_month_day(ym.year(), ym.month(), std::chrono::day(day)));
  } else {
    target = std::chrono::sys_days(start) + std::chrono::days(unit == DelayType::Weeks ? 7 * n : n);
  }
  // Adds whole days of 24 hours to the moment itself, so the wall time can be off when the zone's
  // offset differs between the two days.
  const Engine::ClockTime moved = from + (target - std::chrono::sys_days(start));
  // The same wall time on the new day: take off the change in the zone's offset.
  const long long shift = local.utcOffsetSeconds - Engine::Clock::ToLocal(moved).utcOffsetSeconds;
  // With an offset going from 3600 to 7200, 10:00 plus one day first lands on 11:00; the shift is
  // 3600 - 7200 = -3600 seconds, which brings it back to 10:00.
  return moved + seconds(shift);
}
