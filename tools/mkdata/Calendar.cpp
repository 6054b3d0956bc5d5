/*
 * Converts between calendar dates, day numbers and eight-digit date texts. Day 0 is 1 January
 * 1970, and earlier days are negative. dayNumber and civilDate are inverses for real dates, which
 * parseDateText uses to reject days that do not exist.
 */
#include "tools/mkdata/Calendar.h"

#include <cstdio>

namespace mkdata {

// Days from civil and back, by eras of 400 years (proleptic Gregorian).
int dayNumber(CivilDate date) {
  // Years are counted from March, so the leap day falls at the end and January and February belong
  // to the year before. For 1 January 1970 that gives year 1969, era 4 and day 306 of the year;
  // the total is 719468, and taking that off leaves 0.
  int y = date.year - (date.month <= 2 ? 1 : 0);
  // Division cuts toward zero, so negative years are shifted first to round down: year -1 belongs
  // to era -1, not 0.
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  int m = date.month;
  int dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilDate(int n) {
  n += 719468;
  int era = (n >= 0 ? n : n - 146096) / 146097;
  int dayOfEra = n - era * 146097;
  // Takes out the leap days before dividing. On the last day of an era, 146096, this leaves 145999
  // and so year 399; a plain division by 365 would give 400.
  int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int mp = (5 * dayOfYear + 2) / 153;
  int day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int month = mp < 10 ? mp + 3 : mp - 9;
  int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Answers 0 for Sunday to 6 for Saturday: day 0 gives 4, a Thursday. Below -4 the remainder would
// turn negative, so a second formula is used there: day -5 gives 6.
int weekday(int n) { return n >= -4 ? (n + 4) % 7 : (n + 5) % 7 + 6; }

std::string dateText(int n) {
  CivilDate date = civilDate(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

// Leaves n untouched on failure. The digit check comes before stoi, which would otherwise accept
// signs and spaces or throw.
bool parseDateText(const std::string& text, int& n) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  CivilDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))};
  if (date.year < 1900 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  int candidate = dayNumber(date);
  // A day past the month's end rolls over and comes back different: 20230230 returns as 2 March
  // and is refused.
  CivilDate back = civilDate(candidate);
  if (back.year != date.year || back.month != date.month || back.day != date.day) return false;
  n = candidate;
  return true;
}

}  // namespace mkdata
