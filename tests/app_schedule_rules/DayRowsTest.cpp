/*
 * Checks how DayRowBuilder cuts a day into rows and spreads appointments over them. A test calls
 * startDay with the hours and a blocked flag, then place for each appointment, and reads the
 * result from rows() and counts(). Rows cover the whole day, but those outside the office hours
 * stay hidden until an appointment falls on them. Minutes are kept twice, per row and as totals
 * for the day, and the tests compare both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schedule/rules/DayRows.h"
#include "tests/app_schedule_rules/DayHours.h"

namespace {

using namespace kvo::schedule;

using kvo::schedule::test::at;
using kvo::schedule::test::hours;

// Name, status and eligibility are fixed; tests that look for "SMITH, J" or "C" in a row rely on
// them.
ViewAppointment appointment(const std::string& key, long start, long minutes) {
  ViewAppointment a;
  a.key = key;
  a.start = start;
  a.minutes = minutes;
  a.name = "SMITH, J";
  a.status = "C";
  a.eligibility = "50";
  return a;
}

std::vector<long> shownTimes(const DayRowBuilder& b) {
  std::vector<long> times;
  for (const DayRow& r : b.rows()) {
    if (r.shown) times.push_back(r.time);
  }
  return times;
}

// The time must match a row's start exactly; a time inside a row finds nothing. A miss fails the
// test and returns a static blank row, so the reference stays valid after the call.
const DayRow& rowAt(const DayRowBuilder& b, long time) {
  for (const DayRow& r : b.rows()) {
    if (r.time == time) return r;
  }
  static const DayRow none;
  ADD_FAILURE() << "no row at " << time;
  return none;
}

TEST(DayRows, SlotLengthsThatAreNotSetGiveQuarterHours) {
  const struct {
    long minutes;
    long seconds;
    std::size_t rows;
  } cases[] = {{0, 900, 96}, {-5, 900, 96}, {-1000, 900, 96}, {15, 900, 96}, {10, 600, 144}, {7, 420, 206}};
  for (const auto& c : cases) {
    DayRowBuilder b;
    b.startDay(hours(c.minutes, {{at(9, 0), at(10, 0)}}), false);
    EXPECT_EQ(b.slotSeconds(), c.seconds) << c.minutes;
    EXPECT_EQ(b.rows().size(), c.rows) << c.minutes;
  }
}

TEST(DayRows, PeriodsAreRetimedAndTheRowBeforeLinesUp) {
  DayRowBuilder b;
  // From 9:10 a fourth row would run from 9:55 to 10:10, past the period's end, so three are
  // shown. The period that ends before it begins and the one with no begin add nothing.
  b.startDay(hours(15, {{at(9, 10), at(10, 0)}, {at(13, 0), at(14, 0)}, {at(16, 0), at(15, 0)}, {0, at(18, 0)}}),
             false);
  EXPECT_EQ(shownTimes(b), (std::vector<long>{at(9, 10), at(9, 25), at(9, 40), at(13, 0), at(13, 15), at(13, 30),
                                              at(13, 45)}));
  // The hidden row before a period is moved to end where the period begins: 9:10 less 15 minutes
  // is 8:55.
  EXPECT_EQ(rowAt(b, at(8, 55)).shown, false);
  EXPECT_EQ(rowAt(b, at(12, 45)).shown, false);
  EXPECT_TRUE(rowAt(b, at(9, 10)).inPeriod);
}

TEST(DayRows, AppointmentsArePlacedFromTheRowThatHoldsTheirStart) {
  const struct {
    const char* what;
    long start;
    long minutes;
    std::vector<long> rows;
    // Each row takes the minutes that fall inside it. From 9:20, 15 minutes put 5 into the row
    // that ends at 9:25 and 10 into the next. From 23:50, 30 minutes keep the 10 before midnight
    // and the rest is dropped. No row holds 9:55, since the row from 9:40 ends there.
    std::vector<long> minutesPerRow;
  } cases[] = {
      {"before the period, in the lead-in row", at(9, 0), 10, {at(8, 55)}, {10}},
      {"in the gap after the period's last row", at(9, 55), 15, {}, {}},
      {"three rows for 45 minutes", at(9, 10), 45, {at(9, 10), at(9, 25), at(9, 40)}, {15, 15, 15}},
      {"from the middle of a row", at(9, 20), 15, {at(9, 10), at(9, 25)}, {5, 10}},
      {"outside the office hours", at(7, 0), 20, {at(7, 0), at(7, 15)}, {15, 5}},
      {"past the last row of the day", at(23, 50), 30, {at(23, 45)}, {10}},
  };
  for (const auto& c : cases) {
    DayRowBuilder b;
    b.startDay(hours(15, {{at(9, 10), at(10, 0)}}), false);
    b.place(appointment("1", c.start, c.minutes));
    // The appointment counts for the day even when no row could take it.
    EXPECT_EQ(b.counts().appointments, 1) << c.what;
    std::vector<long> rows, minutes;
    for (const DayRow& r : b.rows()) {
      if (r.entries.empty()) continue;
      rows.push_back(r.time);
      minutes.push_back(r.minutes);
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(minutes, c.minutesPerRow) << c.what;
    // Being booked makes a row visible, also at 7:00 when the office is closed.
    for (long t : c.rows) EXPECT_TRUE(rowAt(b, t).shown) << c.what;
  }
}

TEST(DayRows, OnlyTheStartingRowShowsLengthAndStatus) {
  DayRowBuilder b;
  b.startDay(hours(15, {{at(9, 0), at(12, 0)}}), false);
  b.place(appointment("7", at(9, 0), 45));
  const DayRow& first = rowAt(b, at(9, 0));
  ASSERT_EQ(first.entries.size(), 1u);
  EXPECT_EQ(first.entries[0].length, "45");
  EXPECT_EQ(first.entries[0].status, "C");
  // The following rows repeat key and name, so they can still be traced to the appointment, but
  // leave length and status empty.
  for (long t : {at(9, 15), at(9, 30)}) {
    const DayRow& later = rowAt(b, t);
    ASSERT_EQ(later.entries.size(), 1u);
    EXPECT_EQ(later.entries[0].key, "7");
    EXPECT_EQ(later.entries[0].length, "");
    EXPECT_EQ(later.entries[0].status, "");
    EXPECT_EQ(later.entries[0].name, "SMITH, J");
    EXPECT_EQ(later.minutes, 15);
  }
  EXPECT_EQ(b.counts().booked, 45);
  EXPECT_EQ(b.counts().overbooked, 0);
}

TEST(DayRows, ASlotBookedTwiceCountsTheMinutesBeyondIt) {
  DayRowBuilder b;
  b.startDay(hours(15, {{at(9, 0), at(12, 0)}}), false);
  b.place(appointment("1", at(9, 0), 15));
  b.place(appointment("2", at(9, 0), 15));
  const DayRow& r = rowAt(b, at(9, 0));
  EXPECT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.minutes, 30);
  // Two bookings of 15 minutes make 30 in a slot of 15, so 15 are beyond it.
  EXPECT_EQ(r.beyond, 15);
  EXPECT_EQ(b.counts().overbooked, 15);
  // From 9:05 its 10 minutes all fall into the same row: 40 booked less 15 is 25. The day's total
  // becomes 25 as well, not 15 plus 25.
  b.place(appointment("3", at(9, 5), 10));
  EXPECT_EQ(rowAt(b, at(9, 0)).beyond, 25);
  EXPECT_EQ(b.counts().overbooked, 25);
  EXPECT_EQ(b.counts().booked, 40);
}

TEST(DayRows, ASeventhAppointmentIsCountedBeyondTheShownSix) {
  DayRowBuilder b;
  b.startDay(hours(15, {{at(9, 0), at(12, 0)}}), false);
  for (int n = 1; n <= 7; ++n) b.place(appointment(std::to_string(n), at(9, 0), 15));
  const DayRow& r = rowAt(b, at(9, 0));
  // All seven entries are kept in the row; 7 times 15 is 105 minutes, of which 90 are beyond the
  // slot.
  EXPECT_EQ(r.entries.size(), 7u);
  EXPECT_EQ(r.entries[6].key, "7");
  EXPECT_EQ(r.minutes, 105);
  EXPECT_EQ(r.beyond, 90);
  EXPECT_EQ(b.counts().appointments, 7);
  EXPECT_EQ(b.counts().overbooked, 90);
}

TEST(DayRows, ABlockedDayShowsOnlyRowsWithAppointments) {
  DayRowBuilder b;
  b.startDay(hours(15, {{at(9, 0), at(12, 0)}}), true);
  // The hours are given but the blocked flag hides their rows; they still exist, so an appointment
  // at 10:00 brings back its own row and no other.
  EXPECT_TRUE(shownTimes(b).empty());
  b.place(appointment("1", at(10, 0), 15));
  EXPECT_EQ(shownTimes(b), std::vector<long>{at(10, 0)});
}

TEST(DayRows, NamesOfPatientsAndOfBlockingAppointments) {
  const struct {
    const char* surname;
    const char* first;
    const char* reason;
    // A missing first name leaves a space where the initial would stand. The caller's text for a
    // block is used when both names are empty, and a reason follows either form after a colon.
    const char* name;
  } cases[] = {
      {"SMITH", "JOHN", "", "SMITH, J"},
      {"SMITH", "JOHN", "FLU SHOT", "SMITH, J : FLU SHOT"},
      {"SMITH", "", "", "SMITH,  "},
      {"", "", "", "Blocked"},
      {"", "", "LUNCH", "Blocked : LUNCH"},
  };
  for (const auto& c : cases) EXPECT_EQ(appointmentName(c.surname, c.first, c.reason, "Blocked"), c.name);
}

}  // namespace
