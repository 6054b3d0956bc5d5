/*
 * Checks the mail-merge text line by line: the header against the first line of a golden list on
 * disk, and a record against expectations written out here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/admin/formats/MailMergeFormat.h"

namespace {

std::string golden() {
  std::ifstream in(std::string(KVO_MERGE_DATA) + "/PAT.TXT", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MailMergeFormat, TheHeaderIsTheGoldenListsFirstLine) {
  const std::string list = golden();
  // golden() gives an empty string when the file cannot be opened; stopping here keeps that apart
  // from a wrong header.
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(mailmerge::headerLine(), list.substr(0, list.find("\r\n") + 2));
  EXPECT_EQ(mailmerge::headerLine().rfind("\"FIRSTNAME\",\"SURNAME\",\"ADDR1\"", 0), 0u);
}

// A double quote is doubled so that the line still has 35 values; a comma
// between the quotes stays as it is.
TEST(MailMergeFormat, QuotesInAValueAreDoubledAndCommasKept) {
  mailmerge::Values values;
  values[0] = "MARY";
  values[1] = "O\"NEIL";
  values[2] = "2 KING ST, SUITE 5";
  const std::string line = mailmerge::recordLine(values);
  EXPECT_EQ(line.rfind("\"MARY\",\"O\"\"NEIL\",\"2 KING ST, SUITE 5\",\"\",", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 5), ",\"\"\r\n");
  // A doubled quote flips the state twice and so leaves it unchanged. The commas found outside
  // quotes are then the separators, 34 for 35 values.
  int separators = 0;
  bool inside = false;
  for (char c : line) {
    if (c == '"') inside = !inside;
    if (c == ',' && !inside) ++separators;
  }
  EXPECT_EQ(separators, 34);
}

}  // namespace
