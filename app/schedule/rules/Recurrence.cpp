#include "app/schedule/rules/Recurrence.h"

namespace kvo::schedule {

namespace {

// Days of one step of the frequencies without weekdays: 4, 13, 26 and 52
// weeks, so that every occurrence keeps the appointment's weekday.
long fixedStep(int frequency) {
  switch (frequency) {
    case kFourWeeks:
      return 28;
    case kThreeMonths:
      return 91;
    case kSixMonths:
      return 182;
    default:
      return 364;
  }
}

}  // namespace

int weekdayOf(long dayNumber) {
  const long r = (dayNumber + 1) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r);
}

bool usesWeekdays(int frequency) { return frequency == kDaily || frequency == kWeekly || frequency == kBiWeekly; }

bool isOfficeDay(const DayHours& hours) {
  for (int k = 0; k < 4; ++k) {
    if (hours.begin[k] != 0 && hours.end[k] != 0 && hours.begin[k] < hours.end[k]) return true;
  }
  return false;
}

OccurrenceWalk::OccurrenceWalk(const Recurrence& recurrence)
    : r(recurrence), day(recurrence.firstDay), cursor(weekdayOf(recurrence.firstDay)) {}

bool OccurrenceWalk::nextCheckedWeekday() {
  for (int n = 0; n < 7; ++n) {
    cursor = (cursor + 1) % 7;
    if (r.weekdays[cursor]) return true;
  }
  return false;
}

// A step to a later weekday stays in the week; one to the same or an
// earlier weekday goes on to the next week (the week after next for
// bi-weekly).
long OccurrenceWalk::nextRecurrence() {
  if (day == 0) return 0;
  long step = 0;
  if (usesWeekdays(r.frequency)) {
    const int from = cursor;
    if (!nextCheckedWeekday()) {
      day = 0;
      return 0;
    }
    step = r.frequency == kBiWeekly ? (cursor - from + 13) % 14 + 1 : (cursor - from + 6) % 7 + 1;
  } else {
    step = fixedStep(r.frequency);
  }
  day += step;
  return day;
}

std::vector<long> occurrencesUntil(const Recurrence& recurrence, long endDay, std::int32_t limit) {
  std::vector<long> days;
  OccurrenceWalk walk(recurrence);
  while (static_cast<std::int32_t>(days.size()) < limit) {
    const long day = walk.nextRecurrence();
    if (day == 0 || day > endDay) break;
    days.push_back(day);
  }
  return days;
}

Count countUntil(const Recurrence& recurrence, long endDay) {
  Count c;
  OccurrenceWalk walk(recurrence);
  for (long day = walk.nextRecurrence(); day != 0 && day <= endDay; day = walk.nextRecurrence()) {
    if (c.occurrences == kMaxOccurrences) {
      c.tooMany = true;
      return c;
    }
    ++c.occurrences;
    c.lastDay = day;
  }
  return c;
}

long endDayFor(const Recurrence& recurrence, std::int32_t count) {
  OccurrenceWalk walk(recurrence);
  long day = recurrence.firstDay;
  for (std::int32_t n = 0; n < count; ++n) {
    day = walk.nextRecurrence();
    if (day == 0) return 0;
  }
  return day;
}

}  // namespace kvo::schedule
