/*
 * Decides whether a local date falls inside a weekly, monthly or annual window and switches scene
 * objects to match. The setters and the date checks number days in the same way from zero, so one
 * inclusive comparison serves all three kinds. The component takes the date in Awake and applies
 * it; Update does the same once more if the time service had not settled by then. After that the
 * date stays fixed.
 */
#include "services/ActivateBetweenDates.h"

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "services/RecieveDateTime.h"

namespace Vesprin::LiveOps {
namespace {

// Friday 5 to Monday 1 ends before it begins, so Saturday passes as 6 >= 5, Monday as 1 <= 1, and
// Wednesday 3 fails both tests. Equal ends make a window of one day.
bool InWindow(int value, int begin, int end) {
  if (end < begin) return value >= begin || value <= end;  // round the end of the week, month or year
  return begin <= value && value <= end;
}

}  // namespace

bool RecurringTimeInterval::IsBetweenDates(const Engine::LocalTime& date) const {
  switch (recurrenceType) {
    case RecurrenceType::Weekly: return IsBetweenWeekly(date);
    case RecurrenceType::Monthly: return IsBetweenMonthly(date);
    case RecurrenceType::Annual: return IsBetweenAnnual(date);
  }
  // Reached only when recurrenceType holds a number outside the enum; such a window holds no date.
  return false;
}

bool RecurringTimeInterval::IsBetweenWeekly(const Engine::LocalTime& date) const {
  return InWindow(date.weekday, beginDate, endDate);
}

bool RecurringTimeInterval::IsBetweenMonthly(const Engine::LocalTime& date) const {
  return InWindow(date.day - 1, beginDate, endDate);
}

bool RecurringTimeInterval::IsBetweenAnnual(const Engine::LocalTime& date) const {
  // July 4th gives 6 x 31 + 3 = 189. SetAnnualInterval must keep to the same formula, or stored
  // ends and dates would no longer compare.
  return InWindow((date.month - 1) * 31 + (date.day - 1), beginDate, endDate);
}

void RecurringTimeInterval::SetWeeklyInterval(int beginDay, int endDay) {
  recurrenceType = RecurrenceType::Weekly;
  beginDate = beginDay;
  endDate = endDay;
}

void RecurringTimeInterval::SetMonthlyInterval(int beginDay, int endDay) {
  recurrenceType = RecurrenceType::Monthly;
  beginDate = beginDay - 1;
  endDate = endDay - 1;
}

void RecurringTimeInterval::SetAnnualInterval(int beginMonth, int beginDay, int endMonth, int endDay) {
  recurrenceType = RecurrenceType::Annual;
  beginDate = (beginMonth - 1) * 31 + beginDay - 1;
  endDate = (endMonth - 1) * 31 + endDay - 1;
}

void RecurringTimeInterval::SetAnnualInterval(Month beginMonth, int beginDay, Month endMonth, int endDay) {
  recurrenceType = RecurrenceType::Annual;
  // Month starts at January 0, so unlike the integer overload nothing is taken off the month:
  // December 25th is 11 x 31 + 25 - 1 = 365.
  beginDate = static_cast<int>(beginMonth) * 31 + beginDay - 1;
  endDate = static_cast<int>(endMonth) * 31 + endDay - 1;
}

void RecurringTimeInterval::Describe(Engine::Fields& fields) {
  fields("recurrenceType", recurrenceType)("beginDate", beginDate, Engine::Range<int>{0, 371})(
      "endDate", endDate, Engine::Range<int>{0, 371});
}

void ActivateBetweenDates::ObjectIntervals::Describe(Engine::Fields& fields) {
  fields("enableObject", enableObject)("timeInterval", timeInterval);
}

void ActivateBetweenDates::Describe(Engine::Fields& fields) {
  fields("enableObjects", enableObjects)("defaultObject", defaultObject);
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", currentDate.year, currentDate.month, currentDate.day);
  fields.State("currentDate", std::string(day));
  fields.Operation("UpdateObjectEnables", &ActivateBetweenDates::UpdateObjectEnables);
}

void ActivateBetweenDates::Awake() {
  currentDate = RecieveDateTime::LocalInitialiseTime();
  UpdateObjectEnables();
  // Tells Update that the choice above rests on a date taken before the time service settled.
  waitingForServer_ = !RecieveDateTime::IsSettled();
}

void ActivateBetweenDates::Update() {
  if (!waitingForServer_ || !RecieveDateTime::IsSettled()) return;
  waitingForServer_ = false;
  currentDate = RecieveDateTime::LocalInitialiseTime();
  UpdateObjectEnables();
}

void ActivateBetweenDates::UpdateObjectEnables() {
  bool anyOn = false;
  for (const ObjectIntervals& entry : enableObjects) {
    const bool on = entry.timeInterval.IsBetweenDates(currentDate);
    if (Engine::GameObject* object = entry.enableObject.Get()) object->SetActive(on);
    // An entry whose handle gives no object still counts here, so its open window keeps the
    // default object off.
    anyOn = anyOn || on;
  }
  if (Engine::GameObject* fallback = defaultObject.Get()) fallback->SetActive(!anyOn);
}

}  // namespace Vesprin::LiveOps
