/*
 * Converts between calendar dates and a single day number, and between dates and text in fixed or
 * Windows layouts. Date arithmetic splits the number into day, month and year, changes a part and
 * packs it again, with checkRange bringing the result back into the valid range. The Windows
 * order, separator and the formats built from them are shared statics, which profile fills and
 * ensureProfile loads on first need. Each text method also leaves a copy of its result in
 * pStringReturn, so the next call overwrites it.
 */
#include "framework/core/Date.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/Clock.h"
#include "framework/core/Intl.h"

int Date::dateFormat = -1;
String* Date::pStringDateSeperator = nullptr;
String* Date::pStringDateFormat = nullptr;
String* Date::pStringDateFormatCentury = nullptr;
String* Date::pStringReturn = nullptr;

namespace {

// The statics live as long as the library; they are made on first use.
String* made(String*& slot) {
  if (!slot) slot = new String;
  return slot;
}

String& settingText(String*& slot) {
  static String none;
  String* text = made(slot);
  return text ? *text : none;
}

// Must run before dateFormat or a format text is read, because -1 matches no Windows order and the
// format texts are still empty.
void ensureProfile() {
  if (Date::dateFormat == -1) Date::profile();
}

std::string text(int id) {
  String s(id, 0);
  return s.pText();
}

// Formats three numbers with a format built from the framework texts.
String formatted(const String& format, int a, int b, int c) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format.pText(), a, b, c);
  if (n <= 0) return String();
  buffer[sizeof buffer - 1] = '\0';
  return String(buffer);
}

// Decimal number at position start of text, read up to the first non-digit
// or the end of its field of width characters.
int numberAt(const String& text, unsigned start, unsigned width) {
  // A field that is missing or starts with a non-digit gives 0.
  const char* p = text.pText();
  const unsigned n = text.length();
  int number = 0;
  for (unsigned i = start; i < n && i < start + width; ++i) {
    if (p[i] < '0' || p[i] > '9') break;
    number = number * 10 + (p[i] - '0');
  }
  return number;
}

// Two-digit years: 50-99 are 1950-1999, 00-49 are 2000-2049. A larger
// number read where two digits belong moves by 1900 as well.
int fiftyFifty(int year) { return year < 50 ? year + 2000 : year + 1900; }

}  // namespace

Date& Date::operator=(long number) {
  dayNumber = static_cast<std::int32_t>(number);
  return checkRange();
}

Date& Date::operator+=(int days) {
  // The sum is taken in 64 bits and clamped before narrowing, so a large step stops at kBlank or
  // kLast instead of wrapping round.
  const long long sum = static_cast<long long>(dayNumber) + days;
  dayNumber = sum < kBlank ? kBlank : sum > kLast ? kLast : static_cast<std::int32_t>(sum);
  return checkRange();
}

Date& Date::operator-=(int days) { return *this += -days; }

// Counts years from March, so the leap day falls at the end of the year and month lengths follow
// one formula. For 1 January 2000, month becomes 10 and year 1999, giving c = 19 and y = 99; then
// 693960 + 36159 + 306 + 1 + 1721119 = 2451545. The result isn't clamped here.
Date& Date::setDayMonthYear(int day, int month, int year) {
  if (month > 2) {
    month -= 3;
  } else {
    month += 9;
    year -= 1;
  }
  const long long c = year / 100;
  const long long y = year - 100 * c;
  const long long number = (146097 * c) / 4 + (1461 * y) / 4 + (153LL * month + 2) / 5 + day + 1721119;
  dayNumber = static_cast<std::int32_t>(number);
  return *this;
}

Date& Date::today() {
  int day = 0, month = 0, year = 0;
  Clock::today(day, month, year);
  setDayMonthYear(day, month, year);
  return checkRange();
}

Date& Date::addMonth(int n) {
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  int index = month - 1 + n;
  // Rounds towards the earlier year for negative months: January minus one month has index -1,
  // yearShift -1 and then index 11, December of the year before.
  int yearShift = index >= 0 ? index / 12 : -((11 - index) / 12);
  index -= yearShift * 12;
  // The first of the target month is set only so that daysInMonth answers for that month. The day
  // is then cut to fit: 31 January plus one month gives the last day of February.
  setDayMonthYear(1, index + 1, year + yearShift);
  const int last = daysInMonth();
  setDayMonthYear(day < last ? day : last, index + 1, year + yearShift);
  return checkRange();
}

Date& Date::addYear(int n) {
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  // The day isn't cut as in addMonth: 29 February moved to a common year becomes 1 March.
  setDayMonthYear(day, month, year + n);
  return checkRange();
}

// kBlank is the day before 1 January of year 1, so anything earlier turns into the blank date.
Date& Date::checkRange() {
  if (dayNumber < kBlank) dayNumber = kBlank;
  if (dayNumber > kLast) dayNumber = kLast;
  return *this;
}

// Reverses setDayMonthYear through the same March-based year. For 2451545 it finds c = 19, y = 99,
// d = 307 and m = 10, which the last step turns into January of the following year, 2000.
void Date::getDayMonthYear(int& day, int& month, int& year) const {
  const long long j = 4LL * (dayNumber - 1721119) - 1;
  const long long c = j / 146097;
  long long d = (j - 146097 * c) / 4;
  const long long y = (4 * d + 3) / 1461;
  d = (4 * d + 3 - 1461 * y + 4) / 4;
  const long long m = (5 * d - 3) / 153;
  day = static_cast<int>((5 * d - 3 - 153 * m + 5) / 5);
  year = static_cast<int>(100 * c + y);
  if (m < 10) {
    month = static_cast<int>(m + 3);
  } else {
    month = static_cast<int>(m - 9);
    year += 1;
  }
}

int Date::isLeapYear() const {
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  return year % 4 == 0 && !(year % 100 == 0 && year % 400 != 0) ? 1 : 0;
}

int Date::daysInMonth() const {
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  switch (month) {
    case 2:
      return isLeapYear() ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

int Date::dayOfWeek() const {
  // 2445127 is a Sunday: 2451545 - 2445127 = 6418, which leaves 6, Saturday. Earlier dates leave a
  // negative remainder, hence the added 7.
  const int r = static_cast<int>((static_cast<long long>(dayNumber) - 2445127) % 7);
  return r < 0 ? r + 7 : r;
}

int Date::firstDayOfMonth() const {
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  Date first;
  first.setDayMonthYear(1, month, year);
  return first.dayOfWeek();
}

int Date::getDateFormat() {
  ensureProfile();
  return dateFormat;
}

String Date::getSeperator() {
  ensureProfile();
  return settingText(pStringDateSeperator);
}

// Assigns into the existing strings, so pointers to them stay valid when the settings are read
// again.
void Date::profile() {
  dateFormat = Intl::value(text(19).c_str()).value();
  const String separator = Intl::value(text(20).c_str());
  settingText(pStringDateSeperator) = separator;
  const String two(23, 0);
  const String four(24, 0);
  settingText(pStringDateFormat) = two + separator + two + separator + two;
  // Only the century format depends on the order, since the four-digit piece must stand where
  // inWindowsOrder passes the year.
  if (dateFormat == 2)
    settingText(pStringDateFormatCentury) = four + separator + two + separator + two;
  else
    settingText(pStringDateFormatCentury) = two + separator + two + separator + four;
  made(pStringReturn);
}

namespace {

String inWindowsOrder(const Date& date, const String& format, bool century) {
  int day = 0, month = 0, year = 0;
  date.getDayMonthYear(day, month, year);
  const int shownYear = century ? year : year % 100;
  switch (Date::dateFormat) {
    case 1:
      return formatted(format, day, month, shownYear);
    case 2:
      return formatted(format, shownYear, month, day);
    default:
      return formatted(format, month, day, shownYear);
  }
}

String remembered(String text) {
  settingText(Date::pStringReturn) = text;
  return text;
}

}  // namespace

String Date::string() {
  ensureProfile();
  if (isBlank()) return remembered(String());
  return remembered(inWindowsOrder(*this, settingText(pStringDateFormat), false));
}

String Date::stringCentury() {
  ensureProfile();
  if (isBlank()) return remembered(String());
  return remembered(inWindowsOrder(*this, settingText(pStringDateFormatCentury), true));
}

String Date::stringDDMMMYY() {
  ensureProfile();
  if (isBlank()) return remembered(String("         "));
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  String result = formatted(String(31, 0), day, year % 100, 0);
  // Month names are texts 252 to 263, January being 251 + 1. The abbreviation goes in at position
  // 3, after the day and its dash.
  String name(251 + month, 0);
  name.subString(0, 3).upper();
  result.insertAt(name, 3);
  return remembered(result);
}

String Date::stringYYMMDD() {
  if (isBlank()) return remembered(String("      "));
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  return remembered(formatted(String(32, 0), year % 100, month, day));
}

String Date::ansi(int zeroIfBlank) {
  ensureProfile();
  if (isBlank()) return remembered(zeroIfBlank ? String(29, 0) : String(28, 0));
  int day = 0, month = 0, year = 0;
  getDayMonthYear(day, month, year);
  return remembered(formatted(String(30, 0), year, month, day));
}

// A null text or one of another length gives an empty result; a null destination or negative n
// writes nothing.
void Date::dtncopy(char* destination, const char* yyyymmdd, int n) {
  if (!destination || n < 0) return;
  String shown;
  if (yyyymmdd && std::strlen(yyyymmdd) == 8) {
    Date date;
    shown = date.YYYYMMDD(String(yyyymmdd)).string();
  }
  const unsigned count = shown.length() < static_cast<unsigned>(n) ? shown.length() : static_cast<unsigned>(n);
  std::memcpy(destination, shown.pText(), count);
  destination[count] = '\0';
}

// Only the length is tested, so 980231 becomes 3 March 1998.
Date& Date::YYMMDD(const String& text) {
  if (text.length() != 6) {
    dayNumber = kBlank;
    return *this;
  }
  const int year = fiftyFifty(numberAt(text, 0, 2));
  setDayMonthYear(numberAt(text, 4, 2), numberAt(text, 2, 2), year);
  return checkRange();
}

Date& Date::YYYYMMDD(const String& text) {
  if (text.length() != 8) {
    dayNumber = kBlank;
    return *this;
  }
  // Eight zeros or blanks give day number 1721029, which checkRange raises to kBlank, so both
  // blank forms of ansi read back as blank.
  setDayMonthYear(numberAt(text, 6, 2), numberAt(text, 4, 2), numberAt(text, 0, 4));
  return checkRange();
}

// A short text or month 0 leaves the date unchanged; 9802 gives 1 February 1998.
Date& Date::YYMM(const String& text) {
  if (text.length() < 4) return *this;
  const int month = numberAt(text, 2, 2);
  if (month == 0) return *this;
  setDayMonthYear(1, month, fiftyFifty(numberAt(text, 0, 2)));
  return checkRange();
}

Date& Date::XXSXXSXX(const String& text, int order, int century) {
  if (!text.length()) return *this;
  if (order == -1) order = getDateFormat();
  int day = 0, month = 0, year = 0;
  switch (order) {
    case 1:
      // Fields are read by position, so any separator character will do. Only the year-first order
      // shifts with century: 1998/12/31 has its month at 5 and day at 8, 98/12/31 at 3 and 6.
      day = numberAt(text, 0, 2);
      month = numberAt(text, 3, 2);
      year = numberAt(text, 6, 4);
      break;
    case 2:
      year = numberAt(text, 0, century ? 4 : 2);
      month = numberAt(text, century ? 5 : 3, 2);
      day = numberAt(text, century ? 8 : 6, 2);
      break;
    default:
      month = numberAt(text, 0, 2);
      day = numberAt(text, 3, 2);
      year = numberAt(text, 6, 4);
      break;
  }
  if (!century || year < 100) year = fiftyFifty(year);
  setDayMonthYear(day, month, year);
  // Converting back exposes impossible dates: 31 February returns as 3 March, differs from the
  // input and becomes blank.
  int d = 0, m = 0, y = 0;
  getDayMonthYear(d, m, y);
  if (d != day || m != month || y != year) dayNumber = kBlank;
  return checkRange();
}
