/*
 * Turns calendar dates into day numbers and back, and day numbers into the eight-character text of
 * a date field and back. The text functions lean on julianDay and calendarDate for the arithmetic;
 * the functions share no state.
 */
#include "platform/xbase/FieldInfo.h"

#include <cstdio>
#include <cstring>

namespace xbase {

long julianDay(int year, int month, int day) {
  // The year is taken to begin in March, so the leap day falls at its end: 1 January 2000 gives a
  // = 1, y = 6799, m = 10 and the result 2451545.
  long a = (14 - month) / 12;
  long y = year + 4800 - a;
  long m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void calendarDate(long julian, int& year, int& month, int& day) {
  long a = julian + 32044;
  long b = (4 * a + 3) / 146097;
  long c = a - 146097 * b / 4;
  long d = (4 * c + 3) / 1461;
  long e = c - 1461 * d / 4;
  long m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

long julianOfText(const char* pText) {
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  const char* p = pText;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++p) {
      // A blank or a terminating NUL ends the scan here, so a text shorter than eight characters
      // is not read past its end.
      if (*p < '0' || *p > '9') return 0;
      parts[i] = parts[i] * 10 + (*p - '0');
    }
  }
  if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return 0;
  return julianDay(parts[0], parts[1], parts[2]);
}

void textOfJulian(long julian, char* pOut) {
  // 5373484 is 31 December 9999, the last day four year digits can hold.
  if (julian <= blankDay || julian > 5373484) {
    std::memset(pOut, ' ', 8);
    return;
  }
  int y, m, d;
  calendarDate(julian, y, m, d);
  if (y < 0) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y % 10000, m % 100, d % 100);
    std::memcpy(pOut, buffer, 8);
    return;
  }
  // By hand: every key of a date tag passes here, and snprintf was a fifth
  // of an indexed update.
  const int parts[3] = {y % 10000, m % 100, d % 100};
  const int widths[3] = {4, 2, 2};
  char* p = pOut + 8;
  for (int i = 2; i >= 0; --i) {
    int v = parts[i];
    for (int k = 0; k < widths[i]; ++k, v /= 10) *--p = static_cast<char>('0' + v % 10);
  }
}

std::string trimRight(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace xbase
