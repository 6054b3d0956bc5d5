/*
 * Checks the dates of repeating appointments, with days as plain numbers so that a week is always
 * seven more. The same series is asked three ways: occurrencesUntil lists its dates, countUntil
 * counts them up to an end day, and endDayFor turns a count back into an end day. The answers have
 * to agree. The first day is the appointment itself and is never one of the occurrences, while the
 * end day is included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/schedule/rules/Recurrence.h"

namespace {

using namespace kvo::schedule;

// The Julian day number of a calendar date.
long jdn(int year, int month, int day) {
  // The year is taken to begin in March, which puts the leap day at its end; a is 1 for January
  // and February and moves them into the year before. In that count (153 * m + 2) / 5 gives the
  // days before month m: 0 for March, 31 for April, 61 for May. 1 January 2000 comes out as
  // 2451545.
  const int a = (14 - month) / 12;
  const long y = year + 4800 - a;
  const long m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The values index the weekdays array of a Recurrence, with Sunday as 0.
constexpr int kSun = 0, kMon = 1, kWed = 3, kThu = 4, kFri = 5, kSat = 6;

// The checked numbers must lie between 0 and 6, as they are used as an index without a test. The
// frequencies that count whole weeks are given an empty list.
Recurrence series(int frequency, long first, std::initializer_list<int> checked) {
  Recurrence r;
  r.frequency = frequency;
  r.firstDay = first;
  for (int d : checked) r.weekdays[d] = true;
  return r;
}

// The parentheses of this call keep a list's commas from splitting the arguments of EXPECT_EQ,
// which bare braces would not do.
std::vector<long> dates(std::initializer_list<long> days) { return std::vector<long>(days); }

TEST(Recurrence, WeekdaysOfDayNumbers) {
  // The later tests rely on jdn and weekdayOf agreeing, so they are first compared on known dates.
  EXPECT_EQ(weekdayOf(jdn(2000, 1, 1)), kSat);
  EXPECT_EQ(weekdayOf(jdn(2021, 3, 1)), kMon);
  EXPECT_EQ(weekdayOf(jdn(2024, 3, 15)), kFri);
  EXPECT_EQ(weekdayOf(jdn(2024, 3, 17)), kSun);
}

// Every frequency from an appointment on Monday 1 March 2021, the first
// occurrences up to a far end date.
TEST(Recurrence, OccurrenceDatesOfEveryFrequency) {
  const long mar1 = jdn(2021, 3, 1);
  const long far = jdn(2030, 1, 1);
  // Bi-weekly counts weeks, not single days: from Monday 1 March the Wednesday of that same week
  // still belongs to the series, then a week is left out and the 15th and 17th follow. The long
  // frequencies add 28, 91, 182 or 364 days, so yearly gives 28 February 2022.
  const struct {
    const char* name;
    Recurrence r;
    std::vector<long> first;
  } cases[] = {
      {"daily Monday to Friday", series(kDaily, mar1, {1, 2, 3, 4, 5}),
       dates({jdn(2021, 3, 2), jdn(2021, 3, 3), jdn(2021, 3, 4), jdn(2021, 3, 5), jdn(2021, 3, 8)})},
      {"daily every day", series(kDaily, mar1, {0, 1, 2, 3, 4, 5, 6}),
       dates({mar1 + 1, mar1 + 2, mar1 + 3, mar1 + 4, mar1 + 5})},
      {"weekly on Monday", series(kWeekly, mar1, {kMon}),
       dates({jdn(2021, 3, 8), jdn(2021, 3, 15), jdn(2021, 3, 22), jdn(2021, 3, 29), jdn(2021, 4, 5)})},
      {"weekly on Monday and Thursday", series(kWeekly, mar1, {kMon, kThu}),
       dates({jdn(2021, 3, 4), jdn(2021, 3, 8), jdn(2021, 3, 11), jdn(2021, 3, 15), jdn(2021, 3, 18)})},
      {"weekly on Sunday only", series(kWeekly, mar1, {kSun}),
       dates({jdn(2021, 3, 7), jdn(2021, 3, 14), jdn(2021, 3, 21), jdn(2021, 3, 28), jdn(2021, 4, 4)})},
      {"bi-weekly on Monday", series(kBiWeekly, mar1, {kMon}),
       dates({jdn(2021, 3, 15), jdn(2021, 3, 29), jdn(2021, 4, 12), jdn(2021, 4, 26), jdn(2021, 5, 10)})},
      {"bi-weekly on Monday and Wednesday", series(kBiWeekly, mar1, {kMon, kWed}),
       dates({jdn(2021, 3, 3), jdn(2021, 3, 15), jdn(2021, 3, 17), jdn(2021, 3, 29), jdn(2021, 3, 31)})},
      {"4 weeks", series(kFourWeeks, mar1, {}),
       dates({jdn(2021, 3, 29), jdn(2021, 4, 26), jdn(2021, 5, 24), jdn(2021, 6, 21), jdn(2021, 7, 19)})},
      {"3 months", series(kThreeMonths, mar1, {}),
       dates({mar1 + 91, mar1 + 182, mar1 + 273, mar1 + 364, mar1 + 455})},
      {"6 months", series(kSixMonths, mar1, {}), dates({mar1 + 182, mar1 + 364, mar1 + 546, mar1 + 728, mar1 + 910})},
      {"yearly", series(kYearly, mar1, {}),
       dates({jdn(2022, 2, 28), jdn(2023, 2, 27), jdn(2024, 2, 26), jdn(2025, 2, 24), jdn(2026, 2, 23)})},
  };
  for (const auto& c : cases) {
    // The limit of five ends each list long before the far end date does.
    EXPECT_EQ(occurrencesUntil(c.r, far, 5), c.first) << c.name;
    // Series with checked weekdays may leave the Monday they began on. The others step by
    // multiples of seven days and must stay on it.
    if (usesWeekdays(c.r.frequency)) continue;
    for (long day : c.first) EXPECT_EQ(weekdayOf(day), kMon) << c.name << " keeps the weekday";
  }
}

TEST(Recurrence, DailyForAWeekdayDoctorSkipsTheWeekendFromAFriday) {
  const long friday = jdn(2024, 3, 15);
  // The end day, Monday the 25th, is itself in the result, and the limit of 100 is not reached.
  EXPECT_EQ(occurrencesUntil(series(kDaily, friday, {1, 2, 3, 4, 5}), jdn(2024, 3, 25), 100),
            dates({jdn(2024, 3, 18), jdn(2024, 3, 19), jdn(2024, 3, 20), jdn(2024, 3, 21), jdn(2024, 3, 22),
                   jdn(2024, 3, 25)}));
}

// The long frequencies count weeks, not calendar months or years.
TEST(Recurrence, MonthsAndYearsAreWholeWeeks) {
  const long jan31 = jdn(2021, 1, 31);
  const long far = jdn(2040, 1, 1);
  // 91 days from 31 January is 2 May; three calendar months would have ended in April.
  EXPECT_EQ(occurrencesUntil(series(kThreeMonths, jan31, {}), far, 1), dates({jdn(2021, 5, 2)}));
  EXPECT_EQ(occurrencesUntil(series(kSixMonths, jan31, {}), far, 1), dates({jdn(2021, 8, 1)}));
  // One day earlier each year, two across 29 February.
  EXPECT_EQ(occurrencesUntil(series(kYearly, jdn(2023, 3, 10), {}), far, 2),
            dates({jdn(2024, 3, 8), jdn(2025, 3, 7)}));
}

TEST(Recurrence, NoCheckedWeekdayGivesAnEmptySeries) {
  const long mar1 = jdn(2021, 3, 1);
  for (int f : {kDaily, kWeekly, kBiWeekly}) {
    const Recurrence r = series(f, mar1, {});
    EXPECT_TRUE(occurrencesUntil(r, mar1 + 400, 100).empty()) << f;
    EXPECT_EQ(countUntil(r, mar1 + 400).occurrences, 0) << f;
    // No end day can yield five occurrences when no weekday is checked, so the answer is 0, which
    // stands for no day. A count of zero needs no weekday and gives the first day.
    EXPECT_EQ(endDayFor(r, 5), 0) << f;
    EXPECT_EQ(endDayFor(r, 0), mar1) << f;
  }
}

// The end date and the count follow each other: the end date's own day is
// included, and the end date of a typed count gives that count back.
TEST(Recurrence, EndDateAndCountAreCoupled) {
  // Some end days fall just short of the next date: 91 * 4 + 90 is one day before a fifth
  // occurrence and must count four. Daily on weekdays to Sunday the 14th gives four days in the
  // first week and five in the second, nine in all.
  const long mar1 = jdn(2021, 3, 1);
  const struct {
    const char* name;
    Recurrence r;
    long endDay;
    int count;
  } cases[] = {
      {"weekly to four weeks later", series(kWeekly, mar1, {kMon}), jdn(2021, 3, 29), 4},
      {"weekly to the day before", series(kWeekly, mar1, {kMon}), jdn(2021, 3, 28), 3},
      {"end before the appointment", series(kWeekly, mar1, {kMon}), mar1 - 10, 0},
      {"end on the appointment", series(kDaily, mar1, {0, 1, 2, 3, 4, 5, 6}), mar1, 0},
      {"daily weekdays for two weeks", series(kDaily, mar1, {1, 2, 3, 4, 5}), jdn(2021, 3, 14), 9},
      {"bi-weekly Monday and Wednesday", series(kBiWeekly, mar1, {kMon, kWed}), jdn(2021, 3, 31), 5},
      {"4 weeks", series(kFourWeeks, mar1, {}), mar1 + 140, 5},
      {"3 months", series(kThreeMonths, mar1, {}), mar1 + 91 * 4 + 90, 4},
      {"6 months", series(kSixMonths, mar1, {}), mar1 + 182 * 2, 2},
      {"yearly", series(kYearly, mar1, {}), mar1 + 364 * 3 + 1, 3},
  };
  for (const auto& c : cases) {
    const Count n = countUntil(c.r, c.endDay);
    EXPECT_EQ(n.occurrences, c.count) << c.name;
    EXPECT_FALSE(n.tooMany) << c.name;
    // The end day of a count is its last occurrence, so it may be earlier than the one in the
    // table: nine weekdays end on Friday the 12th, not on Sunday the 14th.
    const long end = endDayFor(c.r, c.count);
    EXPECT_EQ(countUntil(c.r, end).occurrences, c.count) << c.name << " from the count's end date";
    // An end day before the appointment gives a count of zero, whose end day is the first day.
    // That is later than the table's, hence the larger of the two.
    EXPECT_LE(end, std::max(c.endDay, c.r.firstDay)) << c.name;
  }
  EXPECT_EQ(endDayFor(series(kFourWeeks, mar1, {}), 5), mar1 + 140);
  // A negative count is treated like zero.
  EXPECT_EQ(endDayFor(series(kWeekly, mar1, {kMon}), -3), mar1);
}

// A far end date stops the count at the limit, in 32 bits: a 16-bit count
// would have wrapped past 32,767 every-day occurrences.
TEST(Recurrence, TooManyOccurrencesStopAtTheLimit) {
  const long mar1 = jdn(2021, 3, 1);
  const Recurrence everyDay = series(kDaily, mar1, {0, 1, 2, 3, 4, 5, 6});
  // With each weekday checked, the nth occurrence is n days after the first day, so this end day
  // reaches the limit exactly and is not yet too many. One day more sets the flag.
  const Count atLimit = countUntil(everyDay, mar1 + kMaxOccurrences);
  EXPECT_EQ(atLimit.occurrences, kMaxOccurrences);
  EXPECT_FALSE(atLimit.tooMany);
  for (long end : {mar1 + kMaxOccurrences + 1, mar1 + 40000L, mar1 + 100000L}) {
    const Count c = countUntil(everyDay, end);
    EXPECT_TRUE(c.tooMany) << end;
    EXPECT_EQ(c.occurrences, kMaxOccurrences) << end;
    // The last day is that of the last occurrence counted, not the far end day that was asked for.
    EXPECT_EQ(c.lastDay, mar1 + kMaxOccurrences) << end;
  }
  EXPECT_EQ(occurrencesUntil(everyDay, mar1 + 100000L, kMaxOccurrences).size(),
            static_cast<std::size_t>(kMaxOccurrences));
  // The limit does not hold in this direction: a count above it still gives its true end day.
  EXPECT_EQ(endDayFor(everyDay, 40000), mar1 + 40000L);
}

// The begin and end are encoded times, 9:00 and 12:00 in the first case. A zero on either side
// means the period is not set, and equal times make no period.
TEST(Recurrence, OfficeDaysHaveAPeriodThatBeginsBeforeItEnds) {
  const struct {
    long begin, end;
    bool office;
  } cases[] = {{kTimeOffset + 32400, kTimeOffset + 43200, true},
               {0, kTimeOffset + 43200, false},
               {kTimeOffset + 32400, 0, false},
               {kTimeOffset + 43200, kTimeOffset + 32400, false},
               {kTimeOffset + 32400, kTimeOffset + 32400, false}};
  for (const auto& c : cases) {
    DayHours h;
    // Just the third period is filled, so a day counts as an office day even when the periods
    // before it are empty.
    h.begin[2] = c.begin;
    h.end[2] = c.end;
    EXPECT_EQ(isOfficeDay(h), c.office) << c.begin << "-" << c.end;
  }
  EXPECT_FALSE(isOfficeDay(DayHours{}));
}

}  // namespace
