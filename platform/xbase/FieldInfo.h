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

// Julian Day Number of a calendar date and back (proleptic Gregorian).
long julianDay(int year, int month, int day);
void calendarDate(long julian, int& year, int& month, int& day);
// Day number of an 8-character "YYYYMMDD" text, 0 when blank or not a date.
long julianOfText(const char* pText);
// "YYYYMMDD" of a day number into eight characters; blanks for 0.
void textOfJulian(long julian, char* pOut);
// The text without its trailing blanks, as character fields are compared.
std::string trimRight(std::string text);

}  // namespace xbase
