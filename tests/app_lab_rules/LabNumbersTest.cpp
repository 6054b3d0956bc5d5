/*
 * Checks how one counter value yields both a requisition number and a batch file name, and which
 * names may become folders.
 */
#include <gtest/gtest.h>

#include "app/clinical/rules/LabNumbers.h"

using namespace kvo::clinical;

// The counter is trimmed and filled to ten digits. From 2000012345 the requisition takes the last
// eight, the file name the last five as 12.345.
TEST(LabNumbers, ShortCountersCountAsTenDigits) {
  struct Case {
    const char* counter;
    const char* requisition;
    const char* batch;
  } cases[] = {
      {"1", "00000001", "12345600.001"},
      {"2000012345", "00012345", "12345612.345"},
      {" 41 ", "00000041", "12345600.041"},
      {"", "", ""},
      {"12a", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(requisitionNumber(c.counter), c.requisition) << c.counter;
    EXPECT_EQ(batchFileName("123456", c.counter, "."), c.batch) << c.counter;
  }
  EXPECT_EQ(tenDigitCounter("7"), "0000000007");
}

TEST(LabNumbers, FolderNamesArePlainLettersAndDigits) {
  EXPECT_EQ(doctorFolderName("0000", "123456"), "123456");
  EXPECT_EQ(doctorFolderName("AB12", "123456"), "AB12");
  // Nine letters are refused as well, although each is plain.
  for (const char* group : {"..\\X", "A:", "A B", "", "A/B", "ABCDEFGHI"}) {
    EXPECT_EQ(doctorFolderName(group, "123456"), "") << group;
  }
  EXPECT_EQ(doctorFolderName("0000", "..\\12"), "");
  EXPECT_EQ(batchFileName("12\\34", "1", "."), "");
  EXPECT_TRUE(isPlainName("KVOL0"));
  EXPECT_FALSE(isPlainName("KVOL0.DLL"));
}
