// The Ministry's fee file read line by line: the columns, the shift of long
// lines, and the lines that cannot be stored as they stand.
#include <gtest/gtest.h>

#include <string>

#include "app/admin/formats/FeeCodeFile.h"

using feecodefile::FeeLine;
using feecodefile::Taken;

namespace {

// A line of the given length with the code and four amount fields at the
// columns of that length.
std::string line(const char* code, const char* a1, const char* a2, const char* a3, const char* a4,
                 std::size_t length = 74) {
  // The line starts as blanks and fields are written over it. A code of exactly 4 characters and
  // amounts of exactly 9 keep the length as asked; other sizes would shift the columns behind
  // them.
  std::string text(length, ' ');
  // From 75 characters on, the amounts move by 4: the first starts at offset 16 in a line of 74
  // and at 20 in a line of 75. The code stays at offset 0.
  const std::size_t h = length >= 75 ? 4 : 0;
  text.replace(0, 4, code);
  text.replace(16 + h, 9, a1);
  text.replace(27 + h, 9, a2);
  text.replace(38 + h, 9, a3);
  text.replace(60 + h, 9, a4);
  return text;
}

// The field holds cents, so "000012345" becomes " 123.45". Seven characters hold at most 999999
// cents, and at the lower end -99999, as the minus sign takes a place. Leading blanks are
// accepted, but a field of blanks alone is refused and not read as zero.
TEST(FeeCodeFile, AmountsAreCentsStoredAsSevenCharacters) {
  struct Case {
    const char* field;
    bool ok;
    const char* stored;
  } cases[] = {
      {"000012345", true, " 123.45"}, {"000000000", true, "   0.00"}, {"000999999", true, "9999.99"},
      {"001000000", false, ""},       {"-00099999", true, "-999.99"}, {"-00100000", false, ""},
      {"00001X345", false, ""},       {"         ", false, ""},       {"999999999", false, ""},
      {"  0012345", true, " 123.45"},
  };
  for (const Case& c : cases) {
    std::string stored;
    EXPECT_EQ(feecodefile::amountText(c.field, stored), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(stored, c.stored) << c.field;
    }
  }
}

TEST(FeeCodeFile, LongLinesHaveTheirAmountsFourColumnsFurtherRight) {
  // 69 is the shortest line that holds the fourth amount, at offsets 60 to 68; 74 and 75 lie on
  // either side of the shift.
  for (std::size_t length : {69u, 74u, 75u, 80u}) {
    std::string pending = line("A001", "000001000", "000002000", "000003000", "000004000", length) + "\r\n";
    FeeLine parsed;
    ASSERT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kLine) << length;
    EXPECT_EQ(parsed.code, "A001");
    EXPECT_EQ(parsed.amounts[0], "  10.00") << length;
    EXPECT_EQ(parsed.amounts[3], "  40.00") << length;
    EXPECT_TRUE(pending.empty());
  }
}

TEST(FeeCodeFile, EmptyLinesAreSkippedAndTheLastLineNeedsNoLineFeed) {
  const std::string a = line("A001", "000001000", "000002000", "000003000", "000004000");
  const std::string b = line("B002", "000001100", "000002100", "000003100", "000004100");
  // The buffer holds a full line, two empty ones with different line ends, and a last line without
  // any. Each call removes one line from the front. The flag tells whether the input has ended,
  // and only then is the unfinished rest taken as a line.
  std::string pending = a + "\r\n\r\n\n" + b;
  FeeLine parsed;
  EXPECT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kLine);
  EXPECT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kEmpty);
  EXPECT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kEmpty);
  EXPECT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kNone) << "the rest may still grow";
  EXPECT_EQ(feecodefile::takeLine(pending, true, parsed), Taken::kLine);
  EXPECT_EQ(parsed.code, "B002");
  EXPECT_EQ(feecodefile::takeLine(pending, true, parsed), Taken::kNone);
}

TEST(FeeCodeFile, LinesThatCannotBeStoredAreRefused) {
  const std::string good = line("A001", "000001000", "000002000", "000003000", "000004000");
  // The first case keeps offsets 0 to 67 and so loses just the last digit of the fourth amount.
  const std::string cases[] = {
      good.substr(0, 68),                                                  // too short for the last amount
      "A001",                                                              // the code alone
      line("A001", "001234567", "000002000", "000003000", "000004000"),    // 12,345.67 does not fit
      line("A001", "000001000", "00000A000", "000003000", "000004000"),    // not a number
      line("    ", "000001000", "000002000", "000003000", "000004000"),    // no code
  };
  for (const std::string& c : cases) {
    std::string pending = c + "\n";
    FeeLine parsed;
    EXPECT_EQ(feecodefile::takeLine(pending, false, parsed), Taken::kRefused) << c;
    // A refused line is removed from the buffer too, otherwise the next call would meet the same
    // line again.
    EXPECT_TRUE(pending.empty());
  }
}

}  // namespace
