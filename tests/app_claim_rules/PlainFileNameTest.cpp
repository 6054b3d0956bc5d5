/*
 * Checks that isPlainFileName accepts up to eight characters with an optional extension of up to
 * three, and refuses paths, wildcards and blanks.
 */
#include <gtest/gtest.h>

#include "app/claims/rules/PlainFileName.h"

TEST(PlainFileName, OnlyAPlainEightThreeNameStaysInItsFolder) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"HE123456.001", true}, {"PA123456", true},   {"A.B", true},           {"12345678.ABC", true},
      {"", false},            {".001", false},      {"123456789.001", false}, {"HE123456.0012", false},
      {"..", false},          {"..\\KVO.INI", false}, {"A\\B", false},       {"A/B", false},
      {"C:X", false},         {"A.B.C", false},     {"HE 12345.001", false}, {"*.*", false},
      {"A\"B", false},        {"A|B", false},       {"A\tB", false},
  };
  // "C:X" is short enough, so it is the colon that gets it refused.
  for (const auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
}
