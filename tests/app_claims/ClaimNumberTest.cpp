#include <gtest/gtest.h>

#include "app/claims/rules/ClaimNumber.h"

using kvo::claims::claimNumber;

namespace {

// The Ministry's files carry eight characters, and the remittance and
// error reports match claims back by them: every number keeps eight.
TEST(ClaimNumber, KeepsEightCharactersWithAndWithoutSite) {
  const struct {
    const char* counter;
    const char* site;
    const char* number;
  } cases[] = {
      {"2000000123", "", "00000123"},
      {"2000000123", "3", "03000123"},
      {"2000000123", "12", "01200123"},
      {"2000000001", "", "00000001"},
      {"2999999999", "5", "95999999"},
      {"2000000123", "ABCDEFGHIJ", "0ABCDEFG"},
      // A counter that was never seeded still gives whole numbers.
      {"1", "", "00000001"},
      {"42", "7", "07000042"},
      {"", "", ""},
      {"12x", "", ""},
  };
  for (const auto& c : cases) {
    const std::string number = claimNumber(c.counter, c.site);
    EXPECT_EQ(number, c.number) << c.counter << " site '" << c.site << "'";
    if (*c.counter && number.size()) {
      EXPECT_EQ(number.size(), 8u);
    }
  }
}

}  // namespace
