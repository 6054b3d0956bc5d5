/*
 * Checks how laboratory 0's report text is cut into fields by line and offset, and how the result
 * file's envelope and number keys are read. The expected values show the tolerance wanted: short,
 * blank or damaged input gives empty fields or 0. at() and linesOf() build texts with a field at a
 * known place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/clinical/rules/LabResultFile.h"
#include "plugins/lab/formats/Lab0Report.h"

using kvo::lab0::parseReport;
using kvo::lab0::Report;
using kvo::lab0::reportDateOf;

namespace {

std::string goldenFile(const char* name) {
  std::ifstream in(std::string(KVO_LAB_DATA) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A report text of n lines, line k holding its number at the offsets the
// fields are read from.
std::string linesOf(int n, const std::string& line) {
  std::string text;
  for (int k = 0; k < n; ++k) text += line + "\n";
  return text;
}

std::string at(std::size_t offset, const std::string& field) { return std::string(offset, ' ') + field; }

}  // namespace

TEST(Lab0Report, TheGoldenReportGivesItsFields) {
  const std::string file = goldenFile("result-smith.lab");
  // substr throws when it starts beyond the end, so a missing golden file must stop the test here.
  ASSERT_GT(file.size(), kvo::clinical::kLabTextAt);
  const Report r = parseReport(std::string_view(file).substr(kvo::clinical::kLabTextAt));
  EXPECT_EQ(r.surname, "SMITH");
  EXPECT_EQ(r.firstName, "ANNA");
  EXPECT_EQ(r.sex, "F");
  EXPECT_EQ(r.birthDate, 19700520);
  EXPECT_EQ(r.requisitionNo, "00000101");
  EXPECT_EQ(r.reportDate, 20240314);
  EXPECT_EQ(r.healthNo, "1234567890");
  EXPECT_EQ(r.text.substr(0, 15), "GLUCOSE FASTING");
  EXPECT_EQ(r.text.substr(r.text.size() - 6), "mU/L\r\n");
}

// Digits are taken by position, so the separator does not matter. Year 49 becomes 2049 and 50
// becomes 1950; an impossible day or month gives 0. A lone last digit still counts, as in 01/02/3,
// and the unreadable year of the last case counts as 00, giving 2000.
TEST(Lab0Report, DatesAreReadWhateverTheirSeparators) {
  const struct {
    const char* field;
    std::int64_t expected;
  } cases[] = {
      {"99/12/31", 19991231}, {"00/02/29", 20000229}, {"97/02/30", 0},        {"49-01-01", 20490101},
      {"50.01.01", 19500101}, {"24 03 14", 20240314}, {"24/13/01", 0},        {"24/00/10", 0},
      {"24/01/00", 0},        {"", 0},                {"24/0", 0},            {"ab/cd/ef", 0},
      {"01/02/0", 0},         {"01/02/3", 20010203},  {"\xff\xff/02/03", 20000203},
  };
  for (const auto& c : cases) EXPECT_EQ(reportDateOf(c.field), c.expected) << c.field;
}

TEST(Lab0Report, FieldsComeFromTheirLinesAndRunOnIntoTheNext) {
  const std::string line = at(66, "ABCDEFGHIJ");
  std::string text = linesOf(3, "x") + at(66, "0000") + "\n" + "0101" + "\n" + linesOf(5, "y") + "body\r\nZ";
  Report r = parseReport(text);
  // A short requisition line: the number takes the characters that follow.
  EXPECT_EQ(r.requisitionNo, "0000\n010");
  EXPECT_EQ(r.healthNo, "");
  EXPECT_EQ(r.text, "body\r\n");

  text = linesOf(7, "z") + line + "\n";
  r = parseReport(text);
  EXPECT_EQ(r.healthNo, "ABCDEFGHIJ");
  EXPECT_EQ(r.text, "");
}

TEST(Lab0Report, ShortTextsGiveNoHealthNumberOrNoText) {
  const struct {
    int lines;
    bool hasHealthNo;
    bool hasText;
  } cases[] = {{0, false, false}, {6, false, false}, {7, false, false}, {8, true, false}, {10, true, false},
               {11, true, true}};
  for (const auto& c : cases) {
    const Report r = parseReport(linesOf(c.lines, at(66, "1234567890 AB")));
    EXPECT_EQ(!r.healthNo.empty(), c.hasHealthNo) << c.lines;
    EXPECT_EQ(!r.text.empty(), c.hasText) << c.lines;
  }
}

TEST(Lab0Report, AnEmptyTextAndBlankNamesGiveEmptyFields) {
  Report r = parseReport("");
  EXPECT_EQ(r.surname, "");
  EXPECT_EQ(r.healthNo, "");
  EXPECT_EQ(r.birthDate, 0);
  // Blank columns 16 to 33 give no surname; JO starts at 34 and the sex stands at 47.
  r = parseReport(std::string(16, 'x') + std::string(18, ' ') + "JO" + std::string(11, ' ') + "M");
  EXPECT_EQ(r.surname, "");
  EXPECT_EQ(r.firstName, "JO");
  EXPECT_EQ(r.sex, "M");
}

TEST(Lab0Report, AZeroByteEndsTheText) {
  std::string text = linesOf(7, "a") + at(66, "1234567890") + "\n" + linesOf(2, "b") + "visible";
  // The length is given because a plain literal would end at its zero byte. The parser does end
  // there, and "visible" then loses its last character.
  text += std::string("\0hidden\n\n\n", 10);
  const Report r = parseReport(text);
  EXPECT_EQ(r.healthNo, "1234567890");
  EXPECT_EQ(r.text, "visibl");
  const std::string cut = std::string(linesOf(7, "a")) + std::string("\0", 1) + at(66, "1234567890");
  EXPECT_EQ(parseReport(cut).healthNo, "");
}

TEST(LabResultFile, TheEnvelopeNamesOnlyADigitAndItsProvider) {
  EXPECT_EQ(kvo::clinical::laboratoryDigit("LAB.0000000123456\r\n"), '0');
  EXPECT_EQ(kvo::clinical::laboratoryDigit("LAB.009"), '9');
  // Without a digit at position 6 the result is the zero character, not the digit '0'.
  for (const char* bad : {"LAB.00", "", "LAB.00.", "LAB.00\\", "LAB.00/", "LAB.00:", "LAB.00A", "LAB.00 "}) {
    EXPECT_EQ(kvo::clinical::laboratoryDigit(bad), 0) << bad;
  }
  EXPECT_EQ(kvo::clinical::laboratoryDigit(std::string("LAB.00\0", 7)), 0);
  EXPECT_EQ(kvo::clinical::fileProviderNumber("LAB.0000000123456\r\n"), "123456");
  EXPECT_EQ(kvo::clinical::fileProviderNumber("LAB.00000001234"), "1234");
  // The literal is split because \045 would otherwise be read as one octal character.
  EXPECT_EQ(kvo::clinical::fileProviderNumber(std::string("LAB.000000012\0" "456", 17)), "12");
  EXPECT_EQ(kvo::clinical::fileProviderNumber("LAB.0000000"), "");
  EXPECT_EQ(kvo::clinical::chunkText(std::string_view("ab\0cd", 5)), "ab");
}

// Keys are filled or cut to 12 characters, but a blank number gives an empty key instead of 12
// blanks.
TEST(LabResultFile, HealthNumberKeysHaveTheIndexWidth) {
  EXPECT_EQ(kvo::clinical::healthNumberKey("1234567890", 12), "1234567890  ");
  EXPECT_EQ(kvo::clinical::healthNumberKey("123456789 ", 12), "123456789   ");
  EXPECT_EQ(kvo::clinical::healthNumberKey("1234567890123", 12), "123456789012");
  EXPECT_EQ(kvo::clinical::healthNumberKey("          ", 12), "");
  EXPECT_EQ(kvo::clinical::healthNumberKey("", 12), "");
  EXPECT_EQ(kvo::clinical::reportNumber("2000000042"), "00000042");
  EXPECT_EQ(kvo::clinical::reportNumber("7"), "00000007");
}
