#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"

// A calendar date as a Julian Day Number (1 January 2000 is 2,451,545), so
// adding days is integer arithmetic and the weekday a remainder. 1,721,425
// means no date (blank). Valid day numbers run from kBlank to kLast.
class KVO_API Date : public Object {
 public:
  enum : std::int32_t { kBlank = 1721425, kLast = 0x4FFFFFFF };

  Date() = default;
  explicit Date(long dayNumber) : dayNumber(static_cast<std::int32_t>(dayNumber)) { checkRange(); }

  Date& operator=(long dayNumber);
  Date& operator+=(int days);
  Date& operator-=(int days);
  // No checks: 31 February gives 3 March, day 0 the last day of the month before.
  Date& setDayMonthYear(int day, int month, int year);
  // Today by the framework clock.
  Date& today();
  Date& addMonth(int n);
  Date& addYear(int n);
  Date& checkRange();

  void getDayMonthYear(int& day, int& month, int& year) const;
  int daysInMonth() const;
  int isLeapYear() const;
  // 0 Sunday .. 6 Saturday.
  int dayOfWeek() const;
  int firstDayOfMonth() const;
  int isBlank() const { return dayNumber == kBlank; }
  static int getDateFormat();
  static String getSeperator();

  // In the Windows order and separator, two-digit or four-digit year; empty
  // for the blank date.
  String string();
  String stringCentury();
  // 05-JAN-98; nine blanks for the blank date.
  String stringDDMMMYY();
  // YYMMDD; six blanks for the blank date.
  String stringYYMMDD();
  // YYYYMMDD; "00000000" (zeroIfBlank) or eight blanks for the blank date.
  String ansi(int zeroIfBlank);
  // The string() text of an eight-character YYYYMMDD text, at most n
  // characters and a NUL into destination (n + 1 bytes).
  static void dtncopy(char* destination, const char* yyyymmdd, int n);

  Date& YYMMDD(const String& text);
  Date& YYYYMMDD(const String& text);
  Date& YYMM(const String& text);
  // A typed date in the given order (-1: the Windows order), with or without
  // the century; impossible dates give the blank date.
  Date& XXSXXSXX(const String& text, int order, int century);

  // (Re)reads the Windows date settings.
  static void profile();

  std::int32_t dayNumber = kBlank;

  // Windows order: 0 month-day-year, 1 day-month-year, 2 year-month-day; -1 unread.
  static int dateFormat;
  static String* pStringDateSeperator;
  static String* pStringDateFormat;
  static String* pStringDateFormatCentury;
  static String* pStringReturn;
};
