/*
 * Builds, tests, orders and formats the typed values that report formulas work on, and converts
 * dates between calendar, text and Julian day form. A Value has a member for each type, and its
 * type tells which one counts, so the code switches on it before reading one. The xBase engine
 * does the calendar arithmetic. Day 0 is the blank date and is dealt with before a day is turned
 * into text.
 */
#include "platform/report/core/Value.h"

#include <cmath>
#include <cstdio>

#include "platform/xbase/FieldInfo.h"

namespace kvo::report {

const char* valueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Text: return "text";
    case ValueType::Number: return "number";
    case ValueType::Date: return "date";
    case ValueType::Logical: return "logical";
  }
  return "?";
}

Value Value::ofText(std::string s) {
  Value v;
  v.type = ValueType::Text;
  v.text = std::move(s);
  return v;
}

Value Value::ofNumber(double n, int decimals) {
  Value v;
  v.type = ValueType::Number;
  v.number = n;
  v.decimals = decimals;
  return v;
}

Value Value::ofDate(int32_t day) {
  Value v;
  v.type = ValueType::Date;
  v.day = day;
  return v;
}

Value Value::ofLogical(bool b) {
  Value v;
  v.type = ValueType::Logical;
  v.logical = b;
  return v;
}

// The other members keep their defaults, so the result is blank by isBlank for each of the four
// types.
Value Value::blank(ValueType type) {
  Value v;
  v.type = type;
  return v;
}

// Zero and false count as blank, so a number entered as 0 can't be told from an empty one.
bool Value::isBlank() const {
  switch (type) {
    case ValueType::Text: return text.find_first_not_of(' ') == std::string::npos;
    case ValueType::Number: return number == 0;
    case ValueType::Date: return day == 0;
    case ValueType::Logical: return !logical;
  }
  return true;
}

int32_t dayFromYmd(int year, int month, int day) {
  return static_cast<int32_t>(xbase::julianDay(year, month, day));
}

void ymdFromDay(int32_t jdn, int& year, int& month, int& dayOfMonth) { xbase::calendarDate(jdn, year, month, dayOfMonth); }

bool isValidYmd(int year, int month, int day) {
  // The month is checked before it picks a slot of the table below; month 0 would read
  // lengths[-1].
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length = lengths[month - 1];
  // 1900 divides by 100 but not by 400 and keeps 28 days; 2000 divides by 400 and gets 29.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && leap) length = 29;
  return day <= length;
}

// day is written only when the answer is true. Text of blanks counts as the blank date at any
// length, even none, so this test comes before the size check.
bool dayFromDtos(const std::string& text, int32_t& day) {
  if (text.find_first_not_of(' ') == std::string::npos || text == "00000000") {
    day = 0;
    return true;
  }
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  int y = std::stoi(text.substr(0, 4));
  int m = std::stoi(text.substr(4, 2));
  int d = std::stoi(text.substr(6, 2));
  if (!isValidYmd(y, m, d)) return false;
  day = dayFromYmd(y, m, d);
  return true;
}

std::string dtos(int32_t day) {
  if (day == 0) return "00000000";
  int y, m, d;
  ymdFromDay(day, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::string numberText(double n, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  if (!std::isfinite(n)) return "***";
  // The largest double has 309 digits before the point; with sign, point, ten decimals and
  // terminator that makes 322 characters.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, n);
  std::string s = buf;
  // "-0.00" reads as a sign error on a report.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string displayText(const Value& v) {
  switch (v.type) {
    case ValueType::Text: return v.text;
    case ValueType::Number: return numberText(v.number, v.decimals);
    case ValueType::Date: {
      if (v.day == 0) return "";
      int y, m, d;
      ymdFromDay(v.day, y, m, d);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
      return buf;
    }
    case ValueType::Logical: return v.logical ? "Y" : "N";
  }
  return "";
}

static size_t trimmedLength(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

int compareValues(const Value& a, const Value& b) {
  switch (a.type) {
    case ValueType::Text: {
      size_t la = trimmedLength(a.text), lb = trimmedLength(b.text);
      // Bytes are compared, so capitals sort before small letters. "AB  " and "AB" both have the
      // length 2 here and give 0.
      int c = a.text.compare(0, la, b.text, 0, lb);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case ValueType::Number: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case ValueType::Date: return a.day < b.day ? -1 : (a.day > b.day ? 1 : 0);
    case ValueType::Logical: return int(a.logical) - int(b.logical);
  }
  return 0;
}

}  // namespace kvo::report
