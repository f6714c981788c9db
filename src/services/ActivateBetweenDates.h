#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
class GameObject;
}

namespace Vesprin::LiveOps {

enum class RecurrenceType : std::int32_t { Weekly = 0, Monthly = 1, Annual = 2 };
enum class Month : std::int32_t {
  January = 0, February, March, April, May, June, July, August, September, October, November, December
};

/// A window of days that comes round every week, month or year, both ends inclusive. The
/// days are numbered by the kind of window:
///   Weekly   the day of the week, Sunday 0 to Saturday 6;
///   Monthly  the day of the month less one, 0 to 30;
///   Annual   (month - 1) x 31 + (day - 1), January 1st 0 to December 31st 371: every month
///            has 31 numbers, so a short month leaves a gap before the next (February 28th
///            is 58, March 1st 62), and a window ending on "February 31st" (61) ends with
///            February whatever its length.
/// A window whose end comes before its beginning wraps round the end of the week, month or
/// year (Friday to Monday, the 25th to the 5th, December 20th to January 5th).
struct RecurringTimeInterval {
  RecurrenceType recurrenceType = RecurrenceType::Weekly;
  int beginDate = 0;
  int endDate = 0;

  /// Whether the window holds the date (a local date: the player's day).
  bool IsBetweenDates(const Engine::LocalTime& date) const;
  bool IsBetweenWeekly(const Engine::LocalTime& date) const;
  bool IsBetweenMonthly(const Engine::LocalTime& date) const;
  bool IsBetweenAnnual(const Engine::LocalTime& date) const;

  /// Days of the week, Sunday 0 to Saturday 6.
  void SetWeeklyInterval(int beginDay, int endDay);
  /// Days of the month from 1.
  void SetMonthlyInterval(int beginDay, int endDay);
  /// Months from 1 and days of the month from 1.
  void SetAnnualInterval(int beginMonth, int beginDay, int endMonth, int endDay);
  void SetAnnualInterval(Month beginMonth, int beginDay, Month endMonth, int endDay);

  void Describe(Engine::Fields& fields);
};

/// Switches scene objects on inside their dated windows (a snowy menu in December), with a
/// default object shown when none of them is. The date is the local network time at the
/// service's first use; it is looked at when the component is created and, if the time
/// server had not answered by then, once more when it has, so that a device clock set to
/// another month does not choose the dressing.
class ActivateBetweenDates : public Engine::Component {
  ENGINE_TYPE_NAME(ActivateBetweenDates)

 public:
  /// One scheduled object and its window.
  struct ObjectIntervals {
    Engine::Handle<Engine::GameObject> enableObject;
    RecurringTimeInterval timeInterval;
    void Describe(Engine::Fields& fields);
  };

  std::vector<ObjectIntervals> enableObjects;     // setting
  Engine::Handle<Engine::GameObject> defaultObject;  // setting, optional
  Engine::LocalTime currentDate;

  /// Each scheduled object on exactly while its window holds currentDate; the default one
  /// on exactly while none of them is.
  void UpdateObjectEnables();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool waitingForServer_ = false;
};

}  // namespace Vesprin::LiveOps

namespace Engine {
template <>
struct FieldCodec<Vesprin::LiveOps::RecurrenceType>
    : EnumCodecBase<Vesprin::LiveOps::RecurrenceType, FieldCodec<Vesprin::LiveOps::RecurrenceType>> {
  static constexpr std::pair<Vesprin::LiveOps::RecurrenceType, std::string_view> names[] = {
      {Vesprin::LiveOps::RecurrenceType::Weekly, "Weekly"},
      {Vesprin::LiveOps::RecurrenceType::Monthly, "Monthly"},
      {Vesprin::LiveOps::RecurrenceType::Annual, "Annual"}};
};
}  // namespace Engine
