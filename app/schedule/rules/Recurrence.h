#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/schedule/rules/ScheduleEngine.h"

// The dates of a recurring appointment's series: from the appointment's
// date, step by step at a frequency, on the checked weekdays where the
// frequency has weekdays, up to an end date or for a number of further
// occurrences. Days are day numbers (Julian days) and weekdays run
// 0 Sunday to 6 Saturday.
namespace kvo::schedule {

enum Frequency : int {
  kDaily = 0,
  kWeekly = 1,
  kBiWeekly = 2,
  kFourWeeks = 3,
  kThreeMonths = 4,
  kSixMonths = 5,
  kYearly = 6,
};
constexpr int kFrequencies = 7;

// A series never holds more further occurrences than this: ten years of
// every day. Counted in 32 bits, so no count wraps before it is compared.
constexpr std::int32_t kMaxOccurrences = 3650;

// The weekday of a day number.
int weekdayOf(long dayNumber);

// 1 when the frequency steps over the checked weekdays (daily, weekly,
// bi-weekly); the longer ones keep the appointment's weekday.
bool usesWeekdays(int frequency);

// A weekday with office hours: one of its four periods has a begin and an
// end, and the begin lies before the end.
bool isOfficeDay(const DayHours& hours);

struct Recurrence {
  int frequency = kWeekly;
  std::array<bool, 7> weekdays{};
  // The appointment's own date.
  long firstDay = 0;
};

// Walks the series from the appointment's date: nextRecurrence answers the
// following occurrence's day, or 0 when the series has none (no weekday
// checked under a weekday frequency).
class OccurrenceWalk {
 public:
  explicit OccurrenceWalk(const Recurrence& recurrence);
  long nextRecurrence();

 private:
  bool nextCheckedWeekday();

  Recurrence r;
  long day;
  int cursor;
};

// The further occurrences up to the end day (itself included), at most
// limit of them.
std::vector<long> occurrencesUntil(const Recurrence& recurrence, long endDay, std::int32_t limit);

struct Count {
  std::int32_t occurrences = 0;
  // More than kMaxOccurrences fall before the end day; occurrences is then
  // kMaxOccurrences and lastDay the day of the last of them.
  bool tooMany = false;
  long lastDay = 0;
};
// The number of further occurrences up to the end day.
Count countUntil(const Recurrence& recurrence, long endDay);

// The end day that gives the number of further occurrences: the day of the
// last of them, the appointment's own day for none (count below 1), and 0
// when the series has no occurrence at all.
long endDayFor(const Recurrence& recurrence, std::int32_t count);

}  // namespace kvo::schedule
