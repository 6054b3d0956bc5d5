/*
 * Checks that laboratory 0's lines keep their fixed widths, since a field that ran over would
 * shift the ones behind it.
 */
#include <gtest/gtest.h>

#include "plugins/lab/formats/FixedField.h"
#include "plugins/lab/formats/Lab0Lines.h"

using namespace kvo::lab0;

TEST(Lab0Lines, FieldsAreCutFilledAndFreeOfControlCharacters) {
  EXPECT_EQ(kvo::lab::field("Smith", 8), "Smith   ");
  EXPECT_EQ(kvo::lab::field("Featherstonehaugh", 8), "Feathers");
  // Each control character becomes one blank: seven characters come out as seven, and one more
  // blank fills the width of 8.
  EXPECT_EQ(kvo::lab::field("A\r\nB\tC\x7f", 8), "A  B C  ");
  EXPECT_EQ(kvo::lab::field("", 2), "  ");
}

TEST(Lab0Lines, LinesHaveTheirFixedLengths) {
  PatientLine p;
  p.surname = "An\nna";
  p.address1 = "1 Long Street Name That Goes On";
  EXPECT_EQ(signOnLine("0000", "123456", "\r\n"), "LAB.0000000123456\r\n");
  EXPECT_EQ(headerLine("12345600.abc", "15-MAR-24", "\r\n"), "F12345600.ABC15-MAR-241\r\n");
  EXPECT_EQ(footerLine("12345600.abc", "\r\n"), "E12345600.ABC\r\n");
  EXPECT_EQ(footerLine("12345600.abc", "\r\n").size(), kFooterLength + 2);
  EXPECT_EQ(testLine("00000101", "GLUCOSE", "\r\n"), "D00000101GLUC\r\n");
  const std::string line = patientLine(p, ", ", "HCP", "\r\n");
  // 160 characters and the line end; the address loses its 31st character.
  ASSERT_EQ(line.size(), 162u);
  EXPECT_EQ(line.substr(25, 20), "An na               ");
  EXPECT_EQ(line.substr(60, 30), "1 Long Street Name That Goes O");
  EXPECT_EQ(line.substr(133, 3), "HCP");
}
