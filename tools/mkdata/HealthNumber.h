#pragma once

#include <string>

namespace mkdata {

// The check digit of an Ontario health number: Luhn over its first nine
// digits, the odd positions doubled.
int healthNumberCheckDigit(const std::string& firstNine);
// Ten digits with the right check digit.
bool isValidHealthNumber(const std::string& number);

}  // namespace mkdata
