/*
 * Doubles every second digit from the first, sums and compares the result with the tenth.
 */
#include "tools/mkdata/HealthNumber.h"

namespace mkdata {

int healthNumberCheckDigit(const std::string& firstNine) {
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    int v = firstNine[i] - '0';
    if (i % 2 == 0) {
      int p = 2 * v;
      // 7 doubles to 14 and adds 1 + 4 = 5.
      sum += p / 10 + p % 10;
    } else {
      sum += v;
    }
  }
  // A sum ending in 0 gives 0, not 10.
  return (10 - sum % 10) % 10;
}

bool isValidHealthNumber(const std::string& number) {
  if (number.size() != 10) return false;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return number[9] - '0' == healthNumberCheckDigit(number.substr(0, 9));
}

}  // namespace mkdata
