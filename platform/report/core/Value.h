#pragma once
// A value of the report formula language: text, number, date or logical.
#include <cstdint>
#include <string>

namespace kvo::report {

enum class ValueType { Text, Number, Date, Logical };

const char* valueTypeName(ValueType type);

struct Value {
  ValueType type = ValueType::Text;
  std::string text;
  double number = 0;
  int decimals = 0;     // how many decimals a number shows by default
  int32_t day = 0;      // Julian day number; 0 = blank date
  bool logical = false;

  static Value ofText(std::string s);
  static Value ofNumber(double n, int decimals);
  static Value ofDate(int32_t day);
  static Value ofLogical(bool b);
  static Value blank(ValueType type);

  bool isBlank() const;
};

// Calendar helpers (proleptic Gregorian, Julian day numbers).
int32_t dayFromYmd(int year, int month, int day);
void ymdFromDay(int32_t day, int& year, int& month, int& dayOfMonth);
bool isValidYmd(int year, int month, int day);
// "YYYYMMDD"; blank or "00000000" gives the blank date. Answers false when the text is no date.
bool dayFromDtos(const std::string& text, int32_t& day);
std::string dtos(int32_t day);

// The default display text: numbers with their decimals, dates as YYYY-MM-DD, logicals Y/N.
std::string displayText(const Value& v);
std::string numberText(double n, int decimals);

// Ordering of two values of one type: negative, 0 or positive. Text ignores trailing blanks.
int compareValues(const Value& a, const Value& b);

}  // namespace kvo::report
