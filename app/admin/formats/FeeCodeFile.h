#pragma once

#include <array>
#include <string>
#include <string_view>

// The Ministry's fee file: one fee code per line with four amounts in fixed
// columns. On a line of 75 characters or more every amount stands four
// columns further right; the code is always in the first four.
namespace feecodefile {

struct FeeLine {
  std::string code;
  // Each amount as the fee-code table stores it: 7 characters, " 123.45".
  std::array<std::string, 4> amounts;
};

enum class Taken {
  kNone,     // no complete line is waiting
  kEmpty,    // an empty line
  kLine,     // a line, parsed into the FeeLine
  kRefused,  // a line too short for its columns, or an amount that cannot be stored
};

// Takes the first line out of pending. A line ends at a line feed; a
// carriage return before it is dropped. With atEnd (the file is read to its
// end) what is left without a line feed is the last line.
Taken takeLine(std::string& pending, bool atEnd, FeeLine& line);

// The stored text of a 9-character amount field, a number of cents with an
// optional decimal point and a minus sign anywhere; false when the field
// holds anything else, no digit, or an amount the 7 characters cannot hold.
bool amountText(std::string_view field, std::string& text);

}  // namespace feecodefile
