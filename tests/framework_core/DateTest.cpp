/*
 * Checks the calendar arithmetic of Date, its texts and its reading of typed and stored dates. A
 * date is held as a Julian day number, and the lowest one, 31.12.0000, doubles as the blank date.
 * The helpers go from day, month and year to a Date and back, so most tables compare calendar
 * dates instead of day numbers. The fixture supplies the fixed clock and the dates call, which
 * sets the Windows order and separator before a text is made or read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/Date.h"
#include "tests/framework_core/IntlFixture.h"

namespace {

std::string text(const String& s) { return s.pText(); }

// Impossible days are not refused here but roll over, so a wrong table entry would quietly become
// another date.
Date dmy(int day, int month, int year) {
  Date d;
  d.setDayMonthYear(day, month, year);
  return d;
}

void expectDmy(const Date& d, int day, int month, int year) {
  int dd = 0, mm = 0, yy = 0;
  d.getDayMonthYear(dd, mm, yy);
  EXPECT_EQ(dd, day);
  EXPECT_EQ(mm, month);
  EXPECT_EQ(yy, year);
}

}  // namespace

class DateTest : public IntlFixture {};

// Each number is checked both ways: calendar date to number, then number back to calendar date.
// The pair 28.2.2100 and 1.3.2100 is one apart because 2100 has no leap day.
TEST_F(DateTest, JulianDayNumbers) {
  struct Case {
    int day, month, year;
    long number;
  } cases[] = {{1, 1, 2000, 2451545}, {31, 12, 0, 1721425}, {6, 6, 1982, 2445127}, {29, 2, 2000, 2451604},
               {1, 3, 2000, 2451605}, {31, 12, 1999, 2451544}, {1, 1, 1900, 2415021}, {28, 2, 2100, 2488128},
               {1, 3, 2100, 2488129}, {31, 12, 9999, 5373484}};
  for (const Case& c : cases) {
    EXPECT_EQ(dmy(c.day, c.month, c.year).dayNumber, c.number) << c.year << "-" << c.month << "-" << c.day;
    Date back;
    back = c.number;
    expectDmy(back, c.day, c.month, c.year);
  }
  EXPECT_EQ(Date().dayNumber, 1721425);
  EXPECT_EQ(Date().isBlank(), 1);
}

TEST_F(DateTest, SetDayMonthYearRollsImpossibleDaysOver) {
  // February 2001 has 28 days, so day 31 is three days into March; day 0 is the last day of the
  // month before.
  expectDmy(dmy(31, 2, 2001), 3, 3, 2001);
  expectDmy(dmy(0, 3, 2000), 29, 2, 2000);
  expectDmy(dmy(0, 1, 2000), 31, 12, 1999);
}

TEST_F(DateTest, RangeIsClamped) {
  Date d;
  d -= 1;
  EXPECT_EQ(d.dayNumber, Date::kBlank);
  // Numbers below the range become the blank date, not the first real day; those above it stop at
  // kLast.
  d = 5L;
  EXPECT_EQ(d.dayNumber, Date::kBlank);
  d = static_cast<long>(Date::kLast);
  d += 10;
  EXPECT_EQ(d.dayNumber, Date::kLast);
  // The plain sum, 2152857131, does not fit a 32-bit long, so the limit has to be applied without
  // overflowing first.
  d += 2147483647;
  EXPECT_EQ(d.dayNumber, Date::kLast);
  d = 2451545L;
  d += 1;
  expectDmy(d, 2, 1, 2000);
  d -= 2;
  expectDmy(d, 31, 12, 1999);
}

TEST_F(DateTest, WeekdaysAndMonthFacts) {
  // Weekdays count from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(dmy(1, 1, 2000).dayOfWeek(), 6);
  EXPECT_EQ(dmy(6, 6, 1982).dayOfWeek(), 0);
  EXPECT_EQ(dmy(7, 9, 2001).dayOfWeek(), 5);
  EXPECT_EQ(dmy(1, 1, 1).dayOfWeek(), 1);
  // The answer is the weekday of the 1st, whichever day of the month the date holds.
  for (int day : {1, 15, 31}) EXPECT_EQ(dmy(day, 1, 2000).firstDayOfMonth(), 6) << day;
  struct Case {
    int month, year, days, leap;
  } cases[] = {{2, 2000, 29, 1}, {2, 1900, 28, 0}, {2, 2004, 29, 1}, {2, 2001, 28, 0}, {4, 2001, 30, 0},
               {6, 2001, 30, 0}, {9, 2001, 30, 0}, {11, 2001, 30, 0}, {12, 2001, 31, 0}, {1, 2100, 31, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(dmy(1, c.month, c.year).daysInMonth(), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(dmy(1, c.month, c.year).isLeapYear(), c.leap) << c.year;
  }
}

TEST_F(DateTest, MonthAndYearArithmetic) {
  // Months and years treat a missing day differently. A month step stops at the end of the month:
  // 31.1.2001 plus one month is 28.2.2001. A year step rolls over: 29.2.2000 plus one year is
  // 1.3.2001. A month's end is not kept as such, so 30.11.1999 plus 25 months is 30.12.2001, not
  // the 31st.
  struct Case {
    int day, month, year, n;
    bool months;
    int eDay, eMonth, eYear;
  } cases[] = {
      {31, 1, 2001, 1, true, 28, 2, 2001},   {31, 1, 2000, 1, true, 29, 2, 2000},
      {15, 3, 2000, -5, true, 15, 10, 1999}, {15, 3, 2000, -3, true, 15, 12, 1999},
      {31, 3, 2000, -1, true, 29, 2, 2000},  {31, 12, 2000, 2, true, 28, 2, 2001},
      {15, 1, 2000, -12, true, 15, 1, 1999}, {15, 1, 2000, -13, true, 15, 12, 1998},
      {30, 11, 1999, 25, true, 30, 12, 2001}, {31, 5, 2001, 1, true, 30, 6, 2001},
      {29, 2, 2000, 1, false, 1, 3, 2001},   {29, 2, 2000, 4, false, 29, 2, 2004},
      {29, 2, 2000, -100, false, 1, 3, 1900}, {15, 6, 2001, -1, false, 15, 6, 2000},
  };
  for (const Case& c : cases) {
    Date d = dmy(c.day, c.month, c.year);
    if (c.months)
      d.addMonth(c.n);
    else
      d.addYear(c.n);
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year) + " " +
                 (c.months ? "months " : "years ") + std::to_string(c.n));
    expectDmy(d, c.eDay, c.eMonth, c.eYear);
  }
}

TEST_F(DateTest, TodayComesFromTheFrameworkClock) {
  Date d;
  d.today();
  expectDmy(d, 7, 9, 2001);
  // The fixed time is late enough in the day that 14 hours lead into the 8th.
  Clock::advance(14L * 3600 * 1000);
  d.today();
  expectDmy(d, 8, 9, 2001);
  Clock::set(1999, 12, 31, 23, 59, 59);
  Clock::advance(1000);
  d.today();
  expectDmy(d, 1, 1, 2000);
}

TEST_F(DateTest, WindowsFormatsInEveryOrder) {
  // Order 0 puts the month first, 1 the day and 2 the year. With both settings missing, the month
  // comes first and no separator is written.
  struct Case {
    const char* iDate;
    const char* sDate;
    const char* shortText;
    const char* centuryText;
  } cases[] = {{"0", "/", "09/07/01", "09/07/2001"},
               {"1", "/", "07/09/01", "07/09/2001"},
               {"2", "/", "01/09/07", "2001/09/07"},
               {"1", ".", "07.09.01", "07.09.2001"},
               {"2", "-", "01-09-07", "2001-09-07"},
               {nullptr, nullptr, "090701", "09072001"}};
  for (const Case& c : cases) {
    dates(c.iDate, c.sDate);
    Date d = dmy(7, 9, 2001);
    EXPECT_EQ(text(d.string()), c.shortText) << (c.iDate ? c.iDate : "missing");
    EXPECT_EQ(text(d.stringCentury()), c.centuryText) << (c.iDate ? c.iDate : "missing");
    // The static holds the text that stringCentury has just returned, so it is read before the
    // next date is formatted.
    EXPECT_EQ(text(*Date::pStringReturn), c.centuryText);
    EXPECT_EQ(Date().string().length(), 0u);
    EXPECT_EQ(Date().stringCentury().length(), 0u);
  }
  dates("2", "/");
  EXPECT_EQ(Date::getDateFormat(), 2);
  EXPECT_EQ(text(Date::getSeperator()), "/");
}

TEST_F(DateTest, FixedWidthTexts) {
  dates("1", "/");
  EXPECT_EQ(text(dmy(7, 9, 2001).stringDDMMMYY()), "07-SEP-01");
  EXPECT_EQ(text(dmy(5, 1, 1998).stringDDMMMYY()), "05-JAN-98");
  EXPECT_EQ(text(dmy(1, 6, 2000).stringDDMMMYY()), "01-JUN-00");
  // A blank date keeps the width of the column, 9 spaces here and 6 below, whereas string() gives
  // an empty text.
  EXPECT_EQ(text(Date().stringDDMMMYY()), "         ");
  EXPECT_EQ(text(dmy(7, 9, 2001).stringYYMMDD()), "010907");
  EXPECT_EQ(text(Date().stringYYMMDD()), "      ");
  // The argument chooses how a blank date is filled: zeros for 1, spaces for 0.
  EXPECT_EQ(text(Date().ansi(1)), "00000000");
  EXPECT_EQ(text(Date().ansi(0)), "        ");
  EXPECT_EQ(text(dmy(1, 3, 2000).ansi(0)), "20000301");
}

TEST_F(DateTest, DtncopyIsBoundedByTheCount) {
  dates("1", "/");
  char buffer[16];
  // The filling shows how far a call writes: with a count of 5 the text takes 0 to 4, the end mark
  // 5, and the x at 6 must survive. The buffer therefore needs one byte more than the count.
  std::memset(buffer, 'x', sizeof buffer);
  Date::dtncopy(buffer, "20010907", 8);
  EXPECT_STREQ(buffer, "07/09/01");
  std::memset(buffer, 'x', sizeof buffer);
  Date::dtncopy(buffer, "20010907", 5);
  EXPECT_STREQ(buffer, "07/09");
  EXPECT_EQ(buffer[6], 'x');
  // A text short of eight characters, or none at all, yields an empty result instead of a partial
  // date.
  Date::dtncopy(buffer, "2001097", 8);
  EXPECT_STREQ(buffer, "");
  Date::dtncopy(buffer, nullptr, 8);
  EXPECT_STREQ(buffer, "");
}

TEST_F(DateTest, FileTexts) {
  struct Case {
    // Two-digit years up to 49 belong to 2000 and those from 50 to 1900. 990229 rolls over to 1
    // March, since 1999 has no leap day.
    const char* text;
    int day, month, year;
  } yymmdd[] = {{"491231", 31, 12, 2049}, {"500101", 1, 1, 1950}, {"010907", 7, 9, 2001}, {"990229", 1, 3, 1999}};
  for (const Case& c : yymmdd) {
    Date d;
    d.YYMMDD(String(c.text));
    SCOPED_TRACE(c.text);
    expectDmy(d, c.day, c.month, c.year);
  }
  Date d = dmy(1, 1, 2000);
  // A text of the wrong length blanks the date instead of leaving the old one.
  EXPECT_EQ(d.YYMMDD(String("49123")).dayNumber, Date::kBlank);
  d.YYYYMMDD(String("20000229"));
  expectDmy(d, 29, 2, 2000);
  EXPECT_EQ(d.YYYYMMDD(String("2000022")).dayNumber, Date::kBlank);
  EXPECT_EQ(d.YYYYMMDD(String("00000000")).dayNumber, Date::kBlank);

  d = dmy(15, 5, 2001);
  // The day is set to the 1st, whatever it was before. Unlike the longer forms, month 00 or a text
  // too short leaves the date as it stood, here 1.2.1999.
  d.YYMM(String("0112"));
  expectDmy(d, 1, 12, 2001);
  d.YYMM(String("9902"));
  expectDmy(d, 1, 2, 1999);
  d.YYMM(String("0100"));
  expectDmy(d, 1, 2, 1999);
  d.YYMM(String("010"));
  expectDmy(d, 1, 2, 1999);
}

TEST_F(DateTest, TypedDates) {
  // Typed dates are checked more strictly than stored ones: 31/02/99 turns blank instead of
  // rolling over, and so does 7/9/01 with its single digits. Without the century flag a four-digit
  // year is still added to 1900, so 1995 gives 3895.
  struct Case {
    const char* text;
    int order, century;
    int day, month, year;  // day 0: the blank date
  } cases[] = {
      {"31/02/99", 1, 0, 0, 0, 0},        {"29/02/00", 1, 0, 29, 2, 2000},   {"2000-02-29", 2, 1, 29, 2, 2000},
      {"07/09/01", 1, 0, 7, 9, 2001},     {"09/07/01", 0, 0, 7, 9, 2001},    {"01/09/07", 2, 0, 7, 9, 2001},
      {"07.09.2001", 1, 1, 7, 9, 2001},   {"09-07-1950", 0, 1, 7, 9, 1950},  {"07/09/49", 1, 0, 7, 9, 2049},
      {"07/09/50", 1, 0, 7, 9, 1950},     {"07/13/01", 1, 0, 0, 0, 0},       {"00/09/01", 1, 0, 0, 0, 0},
      {"07/09/1995", 1, 0, 7, 9, 3895},   {"07/09/95", 1, 1, 7, 9, 1995},    {"7/9/01", 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from a real date proves that a refused text blanks it and does not just leave it
    // alone.
    Date d = dmy(1, 1, 2010);
    d.XXSXXSXX(String(c.text), c.order, c.century);
    SCOPED_TRACE(std::string(c.text) + " order " + std::to_string(c.order) + " century " + std::to_string(c.century));
    if (c.day == 0)
      EXPECT_EQ(d.dayNumber, Date::kBlank);
    else
      expectDmy(d, c.day, c.month, c.year);
  }
  Date unchanged = dmy(1, 1, 2010);
  unchanged.XXSXXSXX(String(), 1, 0);
  expectDmy(unchanged, 1, 1, 2010);
}

TEST_F(DateTest, TypedDatesInTheWindowsOrder) {
  dates("1", "/");
  Date d;
  // Order -1 takes the order from the Windows setting in force, so the same text is 7 September
  // with the day first and 9 July with the month first.
  d.XXSXXSXX(String("07/09/01"), -1, 0);
  expectDmy(d, 7, 9, 2001);
  dates("0", "/");
  d.XXSXXSXX(String("07/09/01"), -1, 0);
  expectDmy(d, 9, 7, 2001);
}
