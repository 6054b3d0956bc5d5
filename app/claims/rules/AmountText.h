#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Amounts, percentages and counts as the claim tables hold them: decimal
// texts in character columns. Amounts are whole cents; percentages are read
// the same way and so come out in hundredths of a percent (10000 = 100.00 %).
namespace kvo::claims {

// An amount text as whole cents: every digit belongs to the number, each
// digit after the decimal point lowers the scale and at most two of them
// count ("12.3" gives 1230, "12" gives 1200, "12.345" gives 1234); a '-'
// anywhere makes it negative; an empty text, or one too large for the
// cents to be held, gives 0.
std::int64_t amountCents(std::string_view text);

// A count text ("#", limits) as a whole number: leading blanks, an optional
// sign, then the digits up to the first other character; 0 when there are
// none or the number does not fit in 32 bits.
int wholeNumber(std::string_view text);

// Cents as the amount text the tables hold: two decimals, right-aligned in
// 10 characters ("     75.00"); longer when the amount needs it.
std::string amountText(std::int64_t cents);

// The text without its trailing blanks (leading blanks stay).
std::string trimRight(std::string_view text);

}  // namespace kvo::claims
