// The claim file's name: stem, month letter, the sequence read back from the
// report folder's copies, the site number's hundreds, and the refusal to give
// a name that is already used.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ministry/formats/ClaimFileName.h"

using namespace kvo::ministry;

namespace {

TEST(ClaimFileName, StemAndFolder) {
  EXPECT_EQ(monthLetter(1), 'A');
  EXPECT_EQ(monthLetter(3), 'C');
  EXPECT_EQ(monthLetter(12), 'L');
  EXPECT_EQ(claimFileStem(3, "1234", "012345"), "HC1234");
  EXPECT_EQ(claimFileStem(12, "0000", "123456"), "HL123456");
  EXPECT_EQ(doctorFolderName("0000", "123456"), "123456");
  EXPECT_EQ(doctorFolderName("ab12", "123456"), "ab12");
}

TEST(ClaimFileName, HighestSequenceOfTheStem) {
  const std::vector<std::string> names = {"HC1234.001", "hc1234.007", "HC1234.ABC", "HC12345.009",
                                          "HD1234.020", "HC1234",     "HC1234.05X"};
  EXPECT_EQ(highestSequence(names, "HC1234"), 7);
  EXPECT_EQ(highestSequence({}, "HC1234"), 0);
  EXPECT_EQ(highestSequence({"HC123456.101"}, "HC123456"), 101);
}

TEST(ClaimFileName, NextName) {
  struct Case {
    const char* site;
    int highest;
    const char* name;
    const char* sequence;
  } cases[] = {
      {"", 0, "HC1234.001", "1001"},  {"", 7, "HC1234.008", "1008"},    {"", 998, "HC1234.999", "1999"},
      {"2", 0, "HC1234.201", "1201"}, {"0", 0, "HC1234.001", "1001"},   {"0", 99, "HC1234.100", "1100"},
      {"2", 205, "HC1234.206", "1206"}, {"12", 3, "HC1234.204", "2204"},
  };
  for (const Case& k : cases) {
    ClaimFileName out;
    ASSERT_TRUE(nextClaimFileName("HC1234", k.site, k.highest, nullptr, out)) << k.site << " " << k.highest;
    EXPECT_EQ(out.name, k.name);
    EXPECT_EQ(out.sequence, k.sequence);
  }
}

TEST(ClaimFileName, AUsedNameIsNeverGivenAgain) {
  std::set<std::string> used = {"HC1234.001", "HC1234.002"};
  auto isUsed = [&used](const std::string& name) { return used.count(name) != 0; };
  ClaimFileName out;
  // The hundredth batch at site 0 wraps to .001: the names after it are tried.
  ASSERT_TRUE(nextClaimFileName("HC1234", "0", 100, isUsed, out));
  EXPECT_EQ(out.name, "HC1234.003");
  ASSERT_TRUE(nextClaimFileName("HC1234", "", 0, isUsed, out));
  EXPECT_EQ(out.name, "HC1234.003");

  for (int i = 1; i <= 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "HC1234.%03d", i);
    used.insert(name);
  }
  EXPECT_FALSE(nextClaimFileName("HC1234", "0", 100, isUsed, out));
  EXPECT_FALSE(nextClaimFileName("HC1234", "0", 37, isUsed, out));
  // Without a site the numbers end at .999.
  EXPECT_FALSE(nextClaimFileName("HC1234", "", 999, nullptr, out));
  // A site whose numbers leave four digits has none.
  EXPECT_FALSE(nextClaimFileName("HC1234", "95", 0, nullptr, out));
}

TEST(ClaimFileName, TemporaryCopyName) {
  EXPECT_EQ(temporaryCopyName("HC1234.001"), "~MRI001.TMP");
  EXPECT_EQ(temporaryCopyName("hc123456.207"), "~MRI207.TMP");
}

}  // namespace
