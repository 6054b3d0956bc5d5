/*
 * Pins the framework clock to chosen moments, reads it back, and overrides the Windows date and
 * time settings to see how they reach the dates and times. Clock and Intl keep process-wide state,
 * so a test that changes them has to put it back: through a guard for the clock, through
 * Intl::clear for the settings.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Intl.h"
#include "framework/core/Time.h"

namespace {

// Date and time come from two separate calls, so the clock has to be fixed; a running one could
// pass midnight between them.
void expectNow(int year, int month, int day, int hours, int minutes, int seconds) {
  int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
  Clock::today(d, mo, y);
  Clock::timeOfDay(h, mi, s);
  EXPECT_EQ(y, year);
  EXPECT_EQ(mo, month);
  EXPECT_EQ(d, day);
  EXPECT_EQ(h, hours);
  EXPECT_EQ(mi, minutes);
  EXPECT_EQ(s, seconds);
}

struct ClockGuard {
  ~ClockGuard() { Clock::useSystem(); }
};

}  // namespace

TEST(Clock, FixedClockAdvancesAcrossMidnightAndYearEnds) {
  ClockGuard guard;
  Clock::set(1999, 12, 31, 23, 59, 30);
  EXPECT_TRUE(Clock::isFixed());
  expectNow(1999, 12, 31, 23, 59, 30);
  const DWORD ticks = Clock::tickCount();
  Clock::advance(45 * 1000);
  expectNow(2000, 1, 1, 0, 0, 15);
  EXPECT_EQ(Clock::tickCount() - ticks, 45000u);
  Clock::set(2000, 2, 28, 12, 0, 0);
  Clock::advance(24L * 3600 * 1000);
  expectNow(2000, 2, 29, 12, 0, 0);
  EXPECT_EQ(Clock::now().wDayOfWeek, 2);
  // The ticks follow advance alone: 45000 plus 86400000, with nothing added for the jump that the
  // second set made.
  EXPECT_EQ(Clock::tickCount() - ticks, 45000u + 24u * 3600 * 1000);
}

TEST(Clock, SystemClockIsNotMovedByTests) {
  Clock::useSystem();
  EXPECT_FALSE(Clock::isFixed());
  const DWORD before = Clock::tickCount();
  Clock::advance(1000000);
  EXPECT_LT(Clock::tickCount() - before, 1000000u);
}

TEST(Intl, OverridesAndMissingKeys) {
  Intl::set("iDate", "1");
  // A null override acts as a missing key and reads back empty, also under another spelling of its
  // case.
  Intl::set("SDATE", nullptr);
  EXPECT_STREQ(Intl::value("IDATE").pText(), "1");
  EXPECT_STREQ(Intl::value("idate").pText(), "1");
  EXPECT_EQ(Intl::value("sDate").length(), 0u);
  EXPECT_EQ(Date::getDateFormat(), 1);
  EXPECT_EQ(Date::getSeperator().length(), 0u);
  Intl::set("iDate", "2");
  // -1 marks a format not read yet; getDateFormat then fetches it.
  EXPECT_EQ(Date::dateFormat, -1) << "a change makes dates read the settings again";
  EXPECT_EQ(Date::getDateFormat(), 2);
  Intl::set("iTime", nullptr);
  Time::profile();
  EXPECT_EQ(Time::timeFormat, 1) << "a missing ITIME is the 12-hour clock";
  Intl::clear();
  EXPECT_EQ(Date::dateFormat, -1);
  EXPECT_EQ(Time::timeFormat, -1);
}

TEST(Intl, WithoutOverridesTheWorkstationProfileCounts) {
  Intl::clear();
  for (const char* key : {"iDate", "sDate", "iTime", "sTime"}) {
    char expected[256] = {};
    GetProfileStringA("intl", key, "", expected, sizeof expected);
    EXPECT_STREQ(Intl::value(key).pText(), expected) << key;
  }
}
