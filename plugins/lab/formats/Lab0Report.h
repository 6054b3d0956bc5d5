#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Laboratory 0's result report: the text of a received result file (from
// the file's offset 19 on) is one report. Lines are separated by line
// feeds; a field is read at its offset from its line's start and may run
// on into the lines after it. Whatever the bytes, a field past the end of
// the text is empty and nothing is read beyond the text or its first zero
// byte.
namespace kvo::lab0 {

struct Report {
  std::string surname;    // trailing blanks removed
  std::string firstName;  // trailing blanks removed
  std::string sex;        // trailing blanks removed
  std::int64_t birthDate = 0;   // YYYYMMDD, 0 when no real date
  std::string requisitionNo;    // as read, blanks kept
  std::int64_t reportDate = 0;  // YYYYMMDD, 0 when no real date
  std::string healthNo;         // as read, blanks kept; empty: no report
  std::string text;             // the report text after the tenth line feed
};

// The text's fields; the report text leaves out the text's last character.
Report parseReport(std::string_view text);

// A YY?MM?DD field: the year, month and day are the digits at offsets 0, 3
// and 6 (at most two each, up to the first that is not a digit), whatever
// separates them; years 50-99 are 1950-1999, 00-49 2000-2049. 0 when the
// three do not make a real date.
std::int64_t reportDateOf(std::string_view field);

}  // namespace kvo::lab0
