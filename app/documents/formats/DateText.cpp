/*
 * Checks digit texts and packs them into YYYYMMDD numbers: the public functions test the length
 * and read the year, and dateOf does the rest for month and day.
 */
#include "app/documents/formats/DateText.h"

#include <string>

namespace kvo {
namespace {

// Overflow is not tested; the callers here pass at most four digits.
bool readDigits(std::string_view text, int& value) {
  value = 0;
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table is indexed by month - 1, so dateOf tests the month before it calls this.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int fullYear(int twoDigits) { return twoDigits + (twoDigits >= 50 ? 1900 : 2000); }

std::int64_t dateOf(int year, std::string_view monthDay) {
  int month = 0, day = 0;
  if (!readDigits(monthDay.substr(0, 2), month) || !readDigits(monthDay.substr(2, 2), day)) return 0;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return 0;
  // 2024, 3 and 15 give 20240000 + 300 + 15 = 20240315.
  return static_cast<std::int64_t>(year) * 10000 + month * 100 + day;
}

}  // namespace

std::int64_t dateFromYYYYMMDD(std::string_view text) {
  int year = 0;
  if (text.size() != 8 || !readDigits(text.substr(0, 4), year)) return 0;
  return dateOf(year, text.substr(4));
}

std::int64_t dateFromYYMMDD(std::string_view text) {
  int year = 0;
  if (text.size() != 6 || !readDigits(text.substr(0, 2), year)) return 0;
  return dateOf(fullYear(year), text.substr(2));
}

std::int64_t dateFromYYMM(std::string_view text) {
  int year = 0;
  if (text.size() != 4 || !readDigits(text.substr(0, 2), year)) return 0;
  // With day 01 added, "2403" goes on as year 24 and "0301", giving 20240301.
  const std::string monthDay = std::string(text.substr(2, 2)) + "01";
  return dateOf(fullYear(year), monthDay);
}

}  // namespace kvo
