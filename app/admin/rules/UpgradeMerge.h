#pragma once

#include <string_view>

// How the structure upgrade merges a live row into the row a new version of
// its table brings, and which fee-code rows the rebuilt fee table drops.
namespace upgrademerge {

// One field's value: a text field by its text (trimmed of trailing blanks),
// any other field by its number.
struct Value {
  std::string_view text;
  long number = 0;
};

// True when, at this field position of the table, the new row's value
// replaces the live one. The fee-code table takes the Ministry's columns
// from the new row and keeps the practice's own; the version and report
// tables take every value the new row gives; any other table fills only
// what the live row leaves empty.
bool takesNew(std::string_view table, int position, bool isText, const Value& live, const Value& incoming);

// True when the rebuilt fee table drops the row: its change mark is 2, or it
// repeats the code of the row before it in code order under a key above
// "2000000000".
// previousCode is null for the first row.
bool dropsFeeRow(long change, std::string_view code, const std::string_view* previousCode, std::string_view key);

}  // namespace upgrademerge
