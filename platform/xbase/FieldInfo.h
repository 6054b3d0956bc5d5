#pragma once

#include <cstdint>
#include <string>

namespace xbase {

// One field of a table as its header describes it.
struct FieldInfo {
  char name[11];   // upper case, NUL-terminated
  char type;       // 'C', 'N', 'D', 'L', 'M' (and others read as text)
  int offset;      // in the record, after the deletion flag
  int width;
  int decimals;
};

// The day number of a blank date, as the long access of a date field gives
// it and as callers of the engine take it (the day before 1 January of year 1).
constexpr long blankDay = 1721425;

// Julian Day Number of a calendar date and back (proleptic Gregorian).
long julianDay(int year, int month, int day);
void calendarDate(long julian, int& year, int& month, int& day);
// Day number of an 8-character "YYYYMMDD" text, 0 when blank or not a date.
long julianOfText(const char* pText);
// "YYYYMMDD" of a day number into eight characters; blanks for blankDay,
// 0 and anything else before the first day of year 1.
void textOfJulian(long julian, char* pOut);
// The text without its trailing blanks, as character fields are compared.
std::string trimRight(std::string text);

}  // namespace xbase
