/*
 * Checks which typed texts pass as an amount.
 */
#include <gtest/gtest.h>

#include "app/accounts/rules/TypedAmount.h"

namespace kvo::accounts {
namespace {

TEST(TypedAmount, AcceptsASignDigitsAndUpToTwoDecimals) {
  struct Case {
    const char* text;
    bool isAmount;
  };
  // Spaces may surround the number but not split it, a point needs digits on both sides, and eight
  // whole digits are refused where seven pass.
  const Case cases[] = {
      {"12", true},        {"12.3", true},     {"12.34", true},    {"-12.34", true},  {"0.05", true},
      {"1234567.89", true}, {"   75.00", true}, {"75.00  ", true},  {"12-", false},    {"1.2.3", false},
      {"1.234", false},    {"12.", false},     {".50", false},     {"-", false},      {"", false},
      {"12345678", false}, {"--5", false},     {"5-0", false},     {"1,000", false},  {"12 34", false},
      {"+5", false},       {"1e3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isTypedAmount(c.text), c.isAmount) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kvo::accounts
