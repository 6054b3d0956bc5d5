#include <gtest/gtest.h>

#include <string>

#include "app/schedule/ScheduleBook.h"
#include "framework/core/Date.h"
#include "tests/app_schedule/ScheduleFixture.h"

using namespace kvo::test;

namespace {

const long kFriday = DocumentHarness::day(2024, 3, 15);
const long kMonday = DocumentHarness::day(2024, 3, 18);

int isFree(const char* provider, long day, int hours, int minutes, int length, const char* exclude = "") {
  ScheduleBook book;
  return book.isSlotFreeForAppointment(String(exclude), String(provider), Date(day), String(timeText(hours, minutes).c_str()),
                                       length);
}

struct Next {
  long day;
  std::string time;
};

Next nextFree(const char* provider, long day, const std::string& time, int minutes, int allowEqual = 0) {
  ScheduleBook book;
  Date date(day);
  String t(time.c_str());
  book.findNextFreeSlot(String(provider), date, t, minutes, allowEqual);
  return {date.dayNumber, t.pText()};
}

}  // namespace

TEST(ScheduleBook, SlotsAndBookedMinutesComeFromTheTables) {
  DocumentHarness d;
  addSchedulePractice(d);
  const std::string booked = addAppointment(d, "111111", kFriday, at(9, 0), 30);
  EXPECT_EQ(isFree("111111", kFriday, 9, 0, 15), 0);
  EXPECT_EQ(isFree("111111", kFriday, 9, 15, 15), 0);
  EXPECT_EQ(isFree("111111", kFriday, 9, 30, 15), 1);
  EXPECT_EQ(isFree("111111", kFriday, 9, 5, 15), 0);
  EXPECT_EQ(isFree("111111", kFriday, 12, 0, 15), 0);
  // Another doctor's appointments and another day's do not count.
  EXPECT_EQ(isFree("444444", kFriday, 9, 0, 15), 1);
  EXPECT_EQ(isFree("111111", kMonday, 9, 0, 15), 1);
  // Saturday has no hours.
  EXPECT_EQ(isFree("111111", kFriday + 1, 9, 0, 15), 0);
  // The appointment being edited does not conflict with itself.
  EXPECT_EQ(isFree("111111", kFriday, 9, 0, 30, booked.c_str()), 1);
}

TEST(ScheduleBook, OverbookingAddsCapacity) {
  DocumentHarness d;
  addSchedulePractice(d);
  addAppointment(d, "222222", kFriday, at(9, 0), 10);
  EXPECT_EQ(isFree("222222", kFriday, 9, 0, 5), 1);
  addAppointment(d, "222222", kFriday, at(9, 0), 5);
  EXPECT_EQ(isFree("222222", kFriday, 9, 0, 5), 0);
  // Without over-booking the first appointment fills the slot.
  addAppointment(d, "111111", kFriday, at(9, 0), 15);
  EXPECT_EQ(isFree("111111", kFriday, 9, 0, 5), 0);
}

TEST(ScheduleBook, ABlockedDayOffersNothingAndTheSearchMovesOn) {
  DocumentHarness d;
  addSchedulePractice(d);
  blockDay(d, "111111", kFriday);
  EXPECT_EQ(isFree("111111", kFriday, 9, 30, 15), 0);
  EXPECT_EQ(isFree("444444", kFriday, 9, 30, 15), 1);
  const Next n = nextFree("111111", kFriday, timeText(9, 0), 15);
  EXPECT_EQ(n.day, kMonday);
  EXPECT_EQ(n.time, timeText(9, 0));
}

// Without office hours nothing is free in the whole year searched: the date
// stays and the time is empty.
TEST(ScheduleBook, ADoctorWithoutHoursHasNoFreeTime) {
  DocumentHarness d;
  addSchedulePractice(d);
  EXPECT_EQ(isFree("100000", kFriday, 9, 0, 15), 0);
  const Next n = nextFree("100000", kFriday, timeText(9, 0), 15);
  EXPECT_EQ(n.day, kFriday);
  EXPECT_EQ(n.time, "");
}

TEST(ScheduleBook, NextFreeSlotOfOneDoctor) {
  DocumentHarness d;
  addSchedulePractice(d);
  addAppointment(d, "111111", kFriday, at(9, 15), 15);
  EXPECT_EQ(nextFree("111111", kFriday, timeText(9, 0), 15).time, timeText(9, 30));
  EXPECT_EQ(nextFree("111111", kFriday, timeText(9, 0), 15, 1).time, timeText(9, 0));
  EXPECT_EQ(nextFree("111111", kFriday, "", 15).time, timeText(9, 0));
  // Late on Friday: Monday morning.
  const Next n = nextFree("111111", kFriday, timeText(16, 45), 15);
  EXPECT_EQ(n.day, kMonday);
  EXPECT_EQ(n.time, timeText(9, 0));
}

TEST(ScheduleBook, NextFreeTimeAcrossTheTeamAndAnyDoctor) {
  DocumentHarness d;
  const SchedulePractice p = addSchedulePractice(d);
  using A = ScheduleBook::Across;
  ScheduleBook book;
  // Dr. Able from now (9:00): Dr. Adams, before him in provider order, has
  // no hours and takes no part; Dr. Baker, after him, is free at 9:00.
  ScheduleBook::Found f = book.findNextAvailable(A::kTeam, String("111111"), Date(kFriday), 9 * 3600, 15);
  EXPECT_EQ(std::string(f.doctor.getString(0).pText()), p.baker);
  EXPECT_EQ(std::string(f.time.pText()), timeText(9, 0));
  // From Dr. Baker at 9:00: everyone strictly after; Dr. Baker's next
  // 10-minute slot comes first.
  f = book.findNextAvailable(A::kTeam, String("222222"), Date(kFriday), 9 * 3600, 15);
  EXPECT_EQ(std::string(f.doctor.getString(0).pText()), p.baker);
  EXPECT_EQ(std::string(f.time.pText()), timeText(9, 10));
  // Any doctor: Dr. Carr of the other team is free at 9:00 too.
  addAppointment(d, "222222", kFriday, at(9, 0), 20);
  addAppointment(d, "222222", kFriday, at(9, 0), 20);
  f = book.findNextAvailable(A::kAnyDoctor, String("111111"), Date(kFriday), 9 * 3600, 15);
  EXPECT_EQ(std::string(f.doctor.getString(0).pText()), p.carr);
  EXPECT_EQ(std::string(f.time.pText()), timeText(9, 0));
  // The team without Dr. Carr: Dr. Baker's next free time after 9:20.
  f = book.findNextAvailable(A::kTeam, String("111111"), Date(kFriday), 9 * 3600, 15);
  EXPECT_EQ(std::string(f.doctor.getString(0).pText()), p.able);
  EXPECT_EQ(std::string(f.time.pText()), timeText(9, 15));
  // One doctor, from a day already past: from now on.
  f = book.findNextAvailable(A::kDoctor, String("111111"), Date(kFriday - 3), 15 * 3600, 15);
  EXPECT_TRUE(f.doctor.isBlank());
  EXPECT_EQ(f.date.dayNumber, kFriday);
  EXPECT_EQ(std::string(f.time.pText()), timeText(9, 15));
}
