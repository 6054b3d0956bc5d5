#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/schedule/rules/AppointmentStatus.h"
#include "app/schedule/rules/ScheduleEngine.h"
#include "tests/app_schedule_rules/DayHours.h"

namespace {

using namespace kvo::schedule;

using kvo::schedule::test::at;
using kvo::schedule::test::hours;

Day day(long slot, long overbook, std::vector<Booking> bookings,
        std::vector<std::pair<long, long>> periods = {{at(9, 0), at(12, 0)}, {at(13, 0), at(17, 0)}}) {
  Day d;
  d.hours = hours(slot, periods);
  d.overbook = overbook;
  d.bookings = std::move(bookings);
  return d;
}

std::vector<long> starts(const std::vector<SlotRow>& rows) {
  std::vector<long> s;
  for (const SlotRow& r : rows) s.push_back(r.start);
  return s;
}

bool offeredAt(const Day& d, long requested, long start) { return isSlotFree(d, "", start, requested); }

TEST(ScheduleEngine, TimesAreEncodedSoThatTextOrderIsTimeOrder) {
  EXPECT_EQ(encodeTime(32400), 1032400);
  EXPECT_EQ(textOfTime(at(0, 0)), "1000000");
  EXPECT_EQ(textOfTime(0), "");
  EXPECT_EQ(timeOfText("1043200"), at(12, 0));
  EXPECT_EQ(timeOfText(""), 0);
  EXPECT_EQ(secondsOf(at(17, 0)), 61200);
  EXPECT_LT(textOfTime(at(0, 0)), textOfTime(at(9, 0)));
}

TEST(ScheduleEngine, TheDayIsCutIntoSlotsPeriodByPeriod) {
  const DayHours h = hours(15, {{at(9, 0), at(10, 0)}, {at(13, 0), at(13, 40)}, {0, at(14, 0)}, {at(16, 0), at(16, 30)}});
  EXPECT_EQ(starts(buildDaySlots(h, false)), (std::vector<long>{at(9, 0), at(9, 15), at(9, 30), at(9, 45), at(13, 0),
                                                                at(13, 15), at(13, 30), at(16, 0), at(16, 15)}));
  EXPECT_TRUE(buildDaySlots(h, true).empty());
  // Without hours: one-minute slots and no periods.
  EXPECT_EQ(slotSeconds(DayHours{}), 60);
  EXPECT_TRUE(buildDaySlots(DayHours{}, false).empty());
}

// Slot lengths of zero or less give one-minute slots, times outside the
// day are brought inside it and a period ending before it begins gives
// nothing: a day never has more than one row per minute.
TEST(ScheduleEngine, BadHoursNeverRunAway) {
  struct Case {
    long slot;
    long begin, end;
    std::size_t rows;
  } cases[] = {
      {0, at(9, 0), at(9, 10), 10},
      {-15, at(9, 0), at(9, 10), 10},
      {-32768, at(9, 0), at(9, 10), 10},
      {1, 1, 99999999, 1440},
      {1, at(10, 0), at(9, 0), 0},
      {100000, at(9, 0), at(17, 0), 1},
      {15, at(23, 50), 99999999, 1},
  };
  for (const Case& c : cases) {
    const std::vector<SlotRow> rows = buildDaySlots(hours(c.slot, {{c.begin, c.end}}), false);
    EXPECT_EQ(rows.size(), c.rows) << c.slot << " " << c.begin << " " << c.end;
  }
}

TEST(ScheduleEngine, BookedMinutesSpillIntoTheFollowingSlots) {
  std::vector<SlotRow> rows = buildDaySlots(hours(15, {{at(9, 0), at(10, 0)}}), false);
  addBookedMinutes(rows, 900, at(9, 0), 30);
  addBookedMinutes(rows, 900, at(9, 5), 20);  // charged from 9:15
  addBookedMinutes(rows, 900, at(9, 45), 0);
  addBookedMinutes(rows, 900, at(11, 0), 15);  // no slot
  EXPECT_EQ(rows[0].booked, 15);
  EXPECT_EQ(rows[1].booked, 30);
  EXPECT_EQ(rows[1].beyond, 15);
  EXPECT_EQ(rows[1].touching, 2);
  EXPECT_EQ(rows[2].booked, 5);
  EXPECT_EQ(rows[3].touching, 1);
  EXPECT_EQ(rows[3].booked, 0);
}

TEST(ScheduleEngine, OfferedSlotsFollowCapacityAndOverbooking) {
  // 15-minute slots without over-booking: a 30-minute appointment at 9:00
  // fills 9:00 and 9:15.
  const Day plain = day(15, 0, {{"1", at(9, 0), 30}});
  EXPECT_FALSE(offeredAt(plain, 15, at(9, 0)));
  EXPECT_FALSE(offeredAt(plain, 15, at(9, 15)));
  EXPECT_TRUE(offeredAt(plain, 15, at(9, 30)));
  EXPECT_FALSE(offeredAt(plain, 15, at(9, 5)));
  // 10-minute slots with 50 % over-booking: capacity 15.
  const Day over = day(10, 50, {{"1", at(9, 0), 10}, {"2", at(9, 10), 10}, {"3", at(9, 10), 5}});
  EXPECT_TRUE(offeredAt(over, 5, at(9, 0)));
  EXPECT_FALSE(offeredAt(over, 10, at(9, 0)));
  EXPECT_FALSE(offeredAt(over, 5, at(9, 10)));
  EXPECT_TRUE(offeredAt(over, 10, at(9, 20)));
  // The following empty slot adds its 15 minutes.
  EXPECT_TRUE(offeredAt(day(10, 50, {{"1", at(9, 0), 10}}), 10, at(9, 0)));
  EXPECT_EQ(capacity(10, 50), 15);
  // 45 minutes: three contiguous free slots, never across the lunch gap.
  const Day empty = day(15, 0, {});
  EXPECT_TRUE(offeredAt(empty, 45, at(9, 0)));
  EXPECT_TRUE(offeredAt(empty, 45, at(11, 15)));
  EXPECT_FALSE(offeredAt(empty, 45, at(11, 45)));
  // Outside the hours and on a blocked day nothing is free.
  EXPECT_FALSE(offeredAt(empty, 15, at(12, 0)));
  Day blocked = empty;
  blocked.blocked = true;
  EXPECT_FALSE(offeredAt(blocked, 15, at(9, 0)));
}

// A large slot with a large over-booking share would overflow a 16-bit
// product and offer nothing.
TEST(ScheduleEngine, CapacityNeverOverflows) {
  EXPECT_EQ(capacity(240, 50), 360);
  EXPECT_EQ(capacity(1440, 900), 14400);
  EXPECT_EQ(capacity(15, -50), 15);
  EXPECT_EQ(capacity(15, 5000), 165);
  EXPECT_TRUE(offeredAt(day(240, 50, {}, {{at(8, 0), at(16, 0)}}), 60, at(8, 0)));
}

TEST(ScheduleEngine, TheEditedAppointmentDoesNotConflictWithItself) {
  const Day d = day(15, 0, {{"7", at(9, 0), 15}});
  EXPECT_FALSE(isSlotFree(d, "", at(9, 0), 15));
  EXPECT_TRUE(isSlotFree(d, "7", at(9, 0), 15));
}

// A calendar of days from a map; any other day has the weekday hours.
struct Calendar {
  Day weekday = day(15, 0, {});
  std::map<long, Day> days;
  Day operator()(long n) const {
    auto found = days.find(n);
    return found == days.end() ? weekday : found->second;
  }
};

TEST(ScheduleEngine, NextFreeSlotOfOneDoctor) {
  Calendar c;
  c.days[100] = day(15, 0, {{"1", at(9, 0), 15}, {"2", at(9, 15), 15}});
  FreeTime f = findNextFreeSlot(c, 100, 0, 15, false);
  EXPECT_EQ(f.day, 100);
  EXPECT_EQ(f.time, at(9, 30));
  f = findNextFreeSlot(c, 100, at(9, 30), 15, false);
  EXPECT_EQ(f.time, at(9, 45));
  f = findNextFreeSlot(c, 100, at(9, 30), 15, true);
  EXPECT_EQ(f.time, at(9, 30));
  // Nothing left on the day: the next day from its first slot.
  f = findNextFreeSlot(c, 100, at(16, 45), 15, false);
  EXPECT_EQ(f.day, 101);
  EXPECT_EQ(f.time, at(9, 0));
  c.days[101].blocked = true;
  c.days[101].hours = c.weekday.hours;
  f = findNextFreeSlot(c, 100, at(16, 45), 15, false);
  EXPECT_EQ(f.day, 102);
}

TEST(ScheduleEngine, TheSearchStopsAfterAYear) {
  int asked = 0;
  Calendar none;
  none.weekday = Day{};
  auto source = [&](long n) {
    ++asked;
    return none(n);
  };
  const FreeTime f = findNextFreeSlot(source, 500, at(9, 0), 15, false);
  EXPECT_EQ(asked, kSearchDays);
  EXPECT_EQ(f.day, 500);
  EXPECT_EQ(f.time, 0);
  // Free on the last day searched, not the day after.
  none.days[500 + kSearchDays - 1] = day(15, 0, {});
  EXPECT_EQ(findNextFreeSlot(none, 500, 0, 15, false).day, 500 + kSearchDays - 1);
  none.days[500 + kSearchDays] = day(15, 0, {});
  none.days.erase(500 + kSearchDays - 1);
  EXPECT_EQ(findNextFreeSlot(none, 500, 0, 15, false).time, 0);
}

TEST(ScheduleEngine, TheSearchNeverStartsBeforeNow) {
  struct Case {
    long day, seconds;
    long wantDay, wantTime;
  } cases[] = {
      {200, 36000, 200, at(10, 0)},   // a later day: as given
      {100, 7200, 100, at(9, 30)},    // today, earlier: now
      {100, 40000, 100, encodeTime(40000)},
      {99, 50000, 100, at(9, 30)},    // a past day, even late in it: today now
      {50, 0, 100, at(9, 30)},
  };
  for (const Case& c : cases) {
    const FreeTime f = searchStart(c.day, c.seconds, 100, 9 * 3600 + 1800);
    EXPECT_EQ(f.day, c.wantDay) << c.day;
    EXPECT_EQ(f.time, c.wantTime) << c.day;
  }
}

std::vector<Candidate> practice() {
  return {{"K1", "100001", "A"}, {"K2", "100002", "B"}, {"K2b", "100002", "B"},
          {"K3", "100003", "A"}, {"K4", "100004", "A"}, {"K5", "100005", "B"}};
}

TEST(ScheduleEngine, TeamAndAnyDoctorSearchesChooseTheirDoctors) {
  auto providers = [](const std::vector<Candidate>& c) {
    std::vector<std::string> p;
    for (const Candidate& x : c) p.push_back(x.provider);
    return p;
  };
  EXPECT_EQ(providers(searchDoctors(practice(), "100003", true)), (std::vector<std::string>{"100001", "100003", "100004"}));
  EXPECT_EQ(providers(searchDoctors(practice(), "100003", false)),
            (std::vector<std::string>{"100001", "100002", "100003", "100004", "100005"}));
  EXPECT_TRUE(searchDoctors(practice(), "999999", true).empty());
}

// Each doctor's next free time after (or at) a start, from a table.
auto freeTimes(std::map<std::string, long> at930OrLater) {
  return [at930OrLater](const Candidate& c, FreeTime start, bool allowEqual) {
    auto found = at930OrLater.find(c.provider);
    if (found == at930OrLater.end()) return FreeTime{start.day, 0};
    long t = found->second;
    if (t < start.time || (t == start.time && !allowEqual)) t = start.time + 900;
    return FreeTime{start.day, t};
  };
}

TEST(ScheduleEngine, RepeatedSearchesRotateThroughDoctorsFreeAtTheSameTime) {
  const std::vector<Candidate> doctors = searchDoctors(practice(), "100001", false);
  auto next = freeTimes({{"100001", at(9, 30)}, {"100002", at(9, 30)}, {"100003", at(9, 30)}});
  BestTime b = findNextAvailable(doctors, "100001", FreeTime{10, at(9, 30)}, next);
  ASSERT_GE(b.doctor, 0);
  EXPECT_EQ(doctors[b.doctor].provider, "100002");
  EXPECT_EQ(b.at.time, at(9, 30));
  b = findNextAvailable(doctors, "100002", b.at, next);
  EXPECT_EQ(doctors[b.doctor].provider, "100003");
  // The last of them: every doctor is searched after the start; the first
  // free one after it wins.
  b = findNextAvailable(doctors, "100003", b.at, next);
  EXPECT_EQ(doctors[b.doctor].provider, "100001");
  EXPECT_EQ(b.at.time, at(9, 45));
}

// A doctor with no free time in a year takes no part, wherever it stands.
TEST(ScheduleEngine, ADoctorWithoutFreeTimeIsIgnored) {
  const std::vector<Candidate> doctors = searchDoctors(practice(), "100003", false);
  auto next = freeTimes({{"100004", at(11, 0)}});
  const BestTime b = findNextAvailable(doctors, "100003", FreeTime{10, at(9, 0)}, next);
  ASSERT_GE(b.doctor, 0);
  EXPECT_EQ(doctors[b.doctor].provider, "100004");
  EXPECT_EQ(b.at.time, at(11, 0));
  EXPECT_EQ(findNextAvailable(doctors, "100003", FreeTime{10, at(9, 0)}, freeTimes({})).doctor, -1);
}

TEST(AppointmentStatus, TheFirstStateSetGivesTheLetter) {
  struct Case {
    std::vector<int> set;
    int first;
  } cases[] = {{{}, -1}, {{9}, 1}, {{19, 11}, 3}, {{17, 12, 8}, 0}, {{19}, 6}};
  for (const Case& c : cases) {
    auto isSet = [&](int column) { return std::find(c.set.begin(), c.set.end(), column) != c.set.end(); };
    EXPECT_EQ(firstState(isSet), c.first);
  }
}

}  // namespace
