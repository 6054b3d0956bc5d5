/*
 * Pins the conversion between amount texts and whole cents in both directions, and the reading of
 * counts. Texts that cannot be read, or are too large, give 0 and no error, so a caller cannot
 * tell them from a real zero.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/claims/rules/AmountText.h"

namespace {

using kvo::claims::amountCents;
using kvo::claims::amountText;
using kvo::claims::wholeNumber;

// A minus sign may lead or trail, and commas between digits are passed over.
TEST(AmountText, ReadsAmountTextsAsWholeCents) {
  const struct {
    const char* text;
    std::int64_t cents;
  } cases[] = {
      {"12.34", 1234},     {"12", 1200},       {"12.3", 1230},   {"12.345", 1234},  // a third decimal is ignored
      {"     75.00", 7500}, {"-5", -500},      {"5.00-", -500},  {"1,234.50", 123450},
      {"", 0},             {"abc", 0},         {"120.0", 12000}, {"99999999999999999999", 0},  // too large: 0
  };
  for (const auto& c : cases) EXPECT_EQ(amountCents(c.text), c.cents) << '"' << c.text << '"';
}

TEST(AmountText, ReadsCountsUpToTheFirstOtherCharacter) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"3", 3}, {" 3", 3}, {"3x", 3}, {"-2", -2}, {"", 0}, {"x3", 0}, {"99999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// Ten characters is a minimum width: 7500 gets five blanks before "75.00", while longer amounts
// are written in full.
TEST(AmountText, WritesCentsRightAlignedWithTwoDecimals) {
  EXPECT_EQ(amountText(0), "      0.00");
  EXPECT_EQ(amountText(7500), "     75.00");
  EXPECT_EQ(amountText(5), "      0.05");
  EXPECT_EQ(amountText(-12), "     -0.12");
  EXPECT_EQ(amountText(-123456), "  -1234.56");
  EXPECT_EQ(amountText(123456789012), "1234567890.12");
  // The smallest 64-bit value has no positive counterpart, so a plain negation would overflow.
  EXPECT_EQ(amountText(std::numeric_limits<std::int64_t>::min()), "-92233720368547758.08");
}

}  // namespace
