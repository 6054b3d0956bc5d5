#include <gtest/gtest.h>

#include <array>

#include "app/comms/rules/TransmitSchedule.h"

using namespace kvo::comms;

namespace {

constexpr long at(int hours, int minutes) { return hours * 3600L + minutes * 60L; }

TEST(TransmitSchedule, SlotsCoverTheDayAndTheNightSlotCrossesMidnight) {
  struct Case {
    int hour;
    int slot;
  };
  const Case cases[] = {{0, 4}, {7, 4}, {8, 1}, {12, 1}, {13, 2}, {16, 2}, {17, 3}, {20, 3}, {21, 4}, {23, 4}};
  for (const Case& c : cases) EXPECT_EQ(slotOfHour(c.hour), c.slot) << c.hour;
}

TEST(TransmitSchedule, AComputationStartsNowOrAtTheNextSlotOnceTheSlotHasItsTime) {
  struct Case {
    long now;
    int lastSlot;
    int slot;
    long start;
  };
  const Case cases[] = {
      {at(14, 10), 0, 2, at(14, 10)},  // fresh start
      {at(14, 10), 2, 3, at(17, 0)},   // slot 2 used: 17:00
      {at(9, 0), 1, 2, at(13, 0)},     {at(18, 0), 3, 4, at(21, 0)},
      {at(22, 30), 4, 1, at(8, 0)},    // night slot used before midnight: tomorrow 08:00
      {at(2, 15), 4, 1, at(8, 0)},     // and after midnight: this morning 08:00
      {at(2, 15), 3, 4, at(2, 15)},    // after the evening's slot the night starts now
  };
  for (const Case& c : cases) {
    const ScheduleStart s = scheduleStart(c.now, c.lastSlot);
    EXPECT_EQ(s.slot, c.slot) << c.now;
    EXPECT_EQ(s.seconds, c.start) << c.now;
  }
}

TEST(TransmitSchedule, TheWindowRunsToTheSlotsEndAndIsAtLeastAnHour) {
  struct Case {
    int slot;
    int startHour;
    int hours;
  };
  const Case cases[] = {{2, 14, 3}, {3, 17, 4}, {1, 8, 5}, {1, 12, 1}, {2, 16, 1}, {4, 21, 11}, {4, 2, 11}, {4, 23, 11}};
  for (const Case& c : cases) EXPECT_EQ(scheduleWindowHours(c.slot, c.startHour), c.hours) << c.slot << " " << c.startHour;
}

TEST(TransmitSchedule, TheDelayIsAtLeastHalfAnHourAndWithinTheWindow) {
  ScheduleRandom random;
  for (long now = 0; now < kSecondsPerDay; now += 3607) {
    const int minutes = scheduleDelayMinutes(now, 123457, 180, random);
    EXPECT_GE(minutes, 30);
    EXPECT_LE(minutes, 180);
  }
}

TEST(TransmitSchedule, TheDelayDrawsTheNeverSeededGenerator) {
  // 100 x 1 mod 113 = 100 draws; the C library's sequence from seed 1
  // begins 41, 18467, 6334.
  ScheduleRandom first;
  EXPECT_EQ(first.next(), 41);
  EXPECT_EQ(first.next(), 18467);
  EXPECT_EQ(first.next(), 6334);
  ScheduleRandom counted;
  ScheduleRandom by;
  int r = 0;
  for (int i = 0; i < 100; ++i) r = by.next();
  EXPECT_EQ(scheduleDelayMinutes(100, 1, 600, counted), std::max(30, r * 600 / 32767));
  // No draw at all (a 0 count) keeps to the least delay.
  ScheduleRandom none;
  EXPECT_EQ(scheduleDelayMinutes(113, 1, 600, none), 30);
}

TEST(TransmitSchedule, ANegativeProductDrawsTheWrappedCount) {
  // 2,000,000,000 x 2 overflows to a negative product.
  ScheduleRandom a;
  ScheduleRandom b;
  const std::int32_t product = static_cast<std::int32_t>(4000000000u);
  const long draws = 65536L + static_cast<std::int16_t>(product % 113);
  int r = 0;
  for (long i = 0; i < draws; ++i) r = b.next();
  EXPECT_EQ(scheduleDelayMinutes(2000000000L, 2, 660, a), std::max(30, r * 660 / 32767));
}

TEST(TransmitSchedule, TimesWrapAcrossMidnightAndAreUpFor12Hours) {
  struct Case {
    long start;
    int delay;
    long time;
  };
  const Case delays[] = {{at(21, 0), 660, at(8, 0)}, {at(23, 50), 30, at(0, 20)}, {at(14, 10), 30, at(14, 40)}};
  for (const Case& c : delays) EXPECT_EQ(delayedTime(c.start, c.delay), c.time) << c.start;

  struct Due {
    long now;
    long time;
    int up;
  };
  const Due dues[] = {
      {at(0, 20), at(0, 20), 0},    // not before it is past
      {at(0, 21), at(0, 20), 1},    // a second past
      {at(0, 10), at(23, 50), 1},   // a time before midnight is up after it
      {at(23, 50), at(0, 10), 0},   // a time after midnight is still to come before it
      {at(19, 59), at(8, 0), 1},    // 12 hours less a minute
      {at(20, 0), at(8, 0), 0},     // 12 hours back reads as tomorrow's
  };
  for (const Due& d : dues) EXPECT_EQ(isTimeUp(d.now, d.time), d.up) << d.now << " " << d.time;
}

TEST(TransmitSchedule, ThePickUpIsTheFirstLaterTimeInKeyOrder) {
  long chosen = 0;
  const std::array<long, 4> times{0, at(15, 0), at(11, 0), 0};
  EXPECT_EQ(nextLabTime(times, at(10, 0), chosen), 1);
  EXPECT_EQ(chosen, at(15, 0));
  EXPECT_EQ(nextLabTime(times, at(16, 0), chosen), 0);
  EXPECT_EQ(hasNoLabTimes(times), 0);
  EXPECT_EQ(hasNoLabTimes({0, 0, 0, 0}), 1);
}

}  // namespace
