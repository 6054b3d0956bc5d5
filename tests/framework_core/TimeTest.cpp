/*
 * Checks the Time value: setting and reading it, adding to it, turning it into text and back, and
 * comparing it with the framework clock. The value under test is mostly the seconds field, a count
 * from midnight in which 0 means no time. Tests that depend on the display format first choose it
 * with times(), and tests that depend on the present moment rely on the fixture's clock, which
 * they move or set themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/Time.h"
#include "tests/framework_core/IntlFixture.h"

namespace {

std::string text(const String& s) { return s.pText(); }

// Goes through setTime, so its range checks apply to expected values too: an invalid argument
// gives 0 seconds.
Time hms(int h, int m, int s) {
  Time t;
  t.setTime(h, m, s);
  return t;
}

}  // namespace

class TimeTest : public IntlFixture {};

TEST_F(TimeTest, SetAndGet) {
  // 13 hours of 3600 seconds make 46800.
  EXPECT_EQ(hms(13, 0, 0).seconds, 46800);
  EXPECT_EQ(hms(23, 59, 59).seconds, 86399);
  // A part out of range clears the whole time instead of carrying over: 10:75 gives 0, not 11:15.
  for (auto [h, m, s] : {std::tuple{24, 0, 0}, {10, 75, 0}, {10, 0, 60}, {-1, 0, 0}})
    EXPECT_EQ(hms(h, m, s).seconds, 0) << h << ":" << m << ":" << s;
  int h = 0, m = 0, s = 0;
  hms(9, 5, 7).getTime(h, m, s);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
}

TEST_F(TimeTest, AddingWrapsAtMidnight) {
  Time t = hms(23, 45, 0);
  // addTime counts in minutes: 23:45 plus 30 would be 24:15, which wraps to 00:15, or 900 seconds.
  t.addTime(30);
  EXPECT_EQ(t.seconds, hms(0, 15, 0).seconds);
  t.addTimeSeconds(59);
  EXPECT_EQ(t.seconds, hms(0, 15, 59).seconds);
  t.addTime(0);
  EXPECT_EQ(t.seconds, hms(0, 15, 59).seconds);
  // A negative amount goes back: 959 seconds less 15 minutes (900) leaves 59.
  t.addTime(-15);
  EXPECT_EQ(t.seconds, 59);
}

// Because 0 shows as empty text, midnight is held as 1 second, which shows as 12:00 AM or 00:00.
// With both settings missing, the 12-hour form appears without a separator.
TEST_F(TimeTest, TwelveAndTwentyFourHourTexts) {
  struct Case {
    const char* iTime;
    const char* sTime;
    long seconds;
    const char* shown;
  } cases[] = {
      {"0", ":", 0, ""},          {"0", ":", 1, "12:00 AM"},     {"0", ":", 45000, "12:30 PM"},
      {"0", ":", 46800, "01:00 PM"}, {"0", ":", 900, "12:15 AM"}, {"0", ":", 32700, "09:05 AM"},
      {"0", ":", 86340, "11:59 PM"}, {"1", ":", 46800, "13:00"},  {"1", ":", 86340, "23:59"},
      {"1", ":", 1, "00:00"},        {"1", ".", 32700, "09.05"},  {"1", ":", 0, ""},
      {nullptr, nullptr, 46800, "0100 PM"}, {"2", ":", 46800, "13:00"},
  };
  for (const Case& c : cases) {
    times(c.iTime, c.sTime);
    Time t(c.seconds);
    EXPECT_EQ(text(t.string()), c.shown) << (c.iTime ? c.iTime : "missing") << " " << c.seconds;
    // string() also leaves its text in the shared pStringReturn, which the next call may change.
    EXPECT_EQ(text(*Time::pStringReturn), c.shown);
  }
}

// Typed midnight becomes 1 so that it differs from the 0 of a blank or refused text. In 12-hour
// mode a text without AM or PM is refused, while in 24-hour mode a trailing PM is ignored: 23:59
// PM is 86340.
TEST_F(TimeTest, TypedTimes) {
  struct Case {
    const char* iTime;
    const char* text;
    long seconds;
  } cases[] = {
      {"0", "12:00 AM", 1},     {"0", "12:00", 0},        {"0", "12:30 AM", 1800},  {"0", "12:30 PM", 45000},
      {"0", "01:15 PM", 47700}, {"0", "11:59 pm", 0},     {"0", "09.05 AM", 32700}, {"1", "00:00", 1},
      {"1", "24:00", 0},        {"1", "10:75", 0},        {"1", "13:00", 46800},    {"1", "9:05", 32700},
      {"1", "", 0},             {"1", "  :  ", 0},     {"0", "  :   AM", 0},   {"1", "23:59 PM", 86340},
  };
  for (const Case& c : cases) {
    times(c.iTime, ":");
    // The odd starting value shows that a refused text resets the time to 0 instead of leaving the
    // old one.
    Time t(12345);
    t.XXSXX(String(c.text));
    EXPECT_EQ(t.seconds, c.seconds) << c.iTime << " '" << c.text << "'";
  }
}

TEST_F(TimeTest, NowComesFromTheFrameworkClock) {
  Time t;
  t.dosTime(0);
  EXPECT_EQ(t.seconds, hms(10, 30, 0).seconds);
  // The argument is an offset in minutes from the clock: 10:30 plus 45 is 11:15.
  t.dosTime(45);
  EXPECT_EQ(t.seconds, hms(11, 15, 0).seconds);
  // The clock advances in milliseconds, so this is 90 seconds.
  Clock::advance(90 * 1000);
  t.dosTime(0);
  EXPECT_EQ(t.seconds, hms(10, 31, 30).seconds);
}

// A time is up when it lies more than 0 and less than 12 hours back, counted across midnight. At
// 11:00, 23:30 is 11.5 hours back and up, but 22:00 is 13 hours back and not. Exactly 12 hours
// does not count.
TEST_F(TimeTest, TimeUpWithinTwelveHoursBefore) {
  struct Case {
    int nowH, nowM, nowS;
    int h, m, s;
    int up;
  } cases[] = {
      {10, 30, 0, 10, 30, 0, 0}, {10, 30, 0, 10, 29, 59, 1}, {22, 30, 0, 10, 30, 0, 0},
      {22, 30, 0, 10, 30, 1, 1}, {0, 10, 0, 23, 50, 0, 1},   {10, 30, 0, 10, 30, 1, 0},
      {11, 0, 0, 23, 30, 0, 1},  {11, 0, 0, 22, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Clock::set(2001, 9, 7, c.nowH, c.nowM, c.nowS);
    Time now;
    EXPECT_EQ(now.timeUp(hms(c.h, c.m, c.s)), c.up) << c.nowH << ":" << c.nowM << " vs " << c.h << ":" << c.m;
    // timeUp also sets the object it is called on to the current time.
    EXPECT_EQ(now.seconds, hms(c.nowH, c.nowM, c.nowS).seconds);
  }
}

TEST_F(TimeTest, TimcopyReadsStoredTimes) {
  times("1", ":");
  char buffer[16];
  // A stored time may carry a leading 1 before six digits of seconds: 1003600 is read as 3600,
  // which is 01:00. The plain form 46800 works as well.
  Time::timcopy(buffer, "1003600", 10);
  EXPECT_STREQ(buffer, "01:00");
  Time::timcopy(buffer, "46800", 10);
  EXPECT_STREQ(buffer, "13:00");
  std::memset(buffer, 'x', sizeof buffer);
  // The limit counts characters without the terminator: two characters and a zero fill buffer[0]
  // to buffer[2], so buffer[3] keeps its x.
  Time::timcopy(buffer, "1046800", 2);
  EXPECT_STREQ(buffer, "13");
  EXPECT_EQ(buffer[3], 'x');
  Time::timcopy(buffer, "1000000", 10);
  EXPECT_STREQ(buffer, "");
  Time::timcopy(buffer, "9999999", 10);
  EXPECT_STREQ(buffer, "");
  Time::timcopy(buffer, "", 10);
  EXPECT_STREQ(buffer, "");
}
