#pragma once

#include <cstdint>
#include <string_view>

// Dates in the digit texts of received files and cards, as YYYYMMDD numbers:
// 0 stands for a blank or impossible date. Two-digit years 50-99 are the
// 1900s, 00-49 the 2000s.
namespace kvo {

std::int64_t dateFromYYYYMMDD(std::string_view text);
std::int64_t dateFromYYMMDD(std::string_view text);
// The first day of the month; a month of 00 is the blank date.
std::int64_t dateFromYYMM(std::string_view text);

}  // namespace kvo
