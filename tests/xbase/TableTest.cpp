/*
 * Runs the engine's d4 and f4 functions over the six-field table of createPeople: storing fields,
 * replacing memos, seeking by key and stepping past both ends. The tests create the table in the
 * fixture's new folder and then call open, which puts the handle in t; appends, moves and reads
 * share that handle and its current row. Calling reopen replaces t, so the reads after it go
 * through a new handle. The bare numbers expected from moves and seeks are the engine's codes: 0
 * done, 2 stopped after the key, 3 end of file, 4 beginning of file.
 */
#include <gtest/gtest.h>

#include "tests/xbase/TestTable.h"

namespace {

using TableTest = TableFixture;

TEST_F(TableTest, CreatesAndReadsBackEveryFieldType) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  EXPECT_EQ(d4numFields(t), 6);
  EXPECT_STREQ(f4name(d4fieldJ(t, 2)), "NAME");
  EXPECT_EQ(f4type(d4fieldJ(t, 3)), 'N');
  EXPECT_EQ(f4len(d4fieldJ(t, 1)), 10);
  ASSERT_EQ(appendPerson(t, "0000000001", "Smith", 1234, "19650412", "first note"), 0);
  reopen();
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 1), "0000000001");
  EXPECT_EQ(text(t, 2), "Smith");
  EXPECT_EQ(f4long(d4fieldJ(t, 3)), 1234);
  // The number sits at the right of its width of 10, so 1234 comes with six blanks in front; text
  // would keep them too, as it strips only the end.
  EXPECT_EQ(std::string(f4memoStr(d4fieldJ(t, 3))), "      1234");
  EXPECT_EQ(text(t, 4), "19650412");
  // As a number a date is its Julian day: 12 April 1965 lies 12682 days before 2451545, which is 1
  // January 2000.
  EXPECT_EQ(f4long(d4fieldJ(t, 4)), 2438863);
  EXPECT_EQ(f4true(d4fieldJ(t, 5)), 1);
  EXPECT_EQ(text(t, 5), "T");
  EXPECT_EQ(text(t, 6), "first note");
  EXPECT_EQ(d4recNo(t), 1);
  EXPECT_EQ(d4fieldNumber(t, "amount"), 3);
  EXPECT_LE(d4fieldNumber(t, "NOSUCH"), 0);
}

TEST_F(TableTest, AssignsNumbersDatesAndLogicalsInTheirStoredForms) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  ASSERT_EQ(appendPerson(t, "K1", "A"), 0);
  ASSERT_EQ(d4lock(t, 1), 0);
  f4assignLong(d4fieldJ(t, 4), 2451545);  // 1 January 2000
  f4assignChar(d4fieldJ(t, 5), 'F');
  f4memoAssign(d4fieldJ(t, 3), "-42");
  ASSERT_EQ(d4unlock(t), 0);
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 4), "20000101");
  EXPECT_EQ(f4true(d4fieldJ(t, 5)), 0);
  EXPECT_EQ(f4long(d4fieldJ(t, 3)), -42);
  // A blank date reads as the callers' blank day, and both it and 0 write
  // a blank date.
  for (long blank : {0L, xbase::blankDay}) {
    // A real date goes in first on each pass, so the blank read below must come from the second
    // assignment and not from the pass before.
    f4assignLong(d4fieldJ(t, 4), 2451545);
    ASSERT_EQ(d4flush(t), 0);
    f4assignLong(d4fieldJ(t, 4), blank);
    ASSERT_EQ(d4flush(t), 0);
    EXPECT_EQ(text(t, 4), "") << blank;
    EXPECT_EQ(f4long(d4fieldJ(t, 4)), xbase::blankDay) << blank;
  }
}

TEST_F(TableTest, MemosRoundTripShortLongAndReplacedTexts) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  std::string longText;
  // Numbered lines make each stretch of the text different, so a piece missing or out of place
  // would break the comparison.
  for (int i = 0; longText.size() < 70000; ++i) longText += "line " + std::to_string(i) + "\r\n";
  ASSERT_EQ(appendPerson(t, "K1", "A", 0, "", "short"), 0);
  ASSERT_EQ(appendPerson(t, "K2", "B", 0, "", longText), 0);
  reopen();
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 6), "short");
  ASSERT_EQ(d4skip(t, 1), 0);
  EXPECT_EQ(std::string(f4memoStr(d4fieldJ(t, 6))), longText);
  ASSERT_EQ(d4top(t), 0);
  assign(t, 6, "replaced by a somewhat longer text than before");
  ASSERT_EQ(d4flush(t), 0);
  reopen();
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 6), "replaced by a somewhat longer text than before");
  assign(t, 6, "");
  ASSERT_EQ(d4flush(t), 0);
  EXPECT_EQ(text(t, 6), "");
  ASSERT_EQ(d4skip(t, 1), 0);
  // The second row's memo is read again after the first row's was replaced and emptied, which
  // shows that neither write touched it.
  EXPECT_EQ(std::string(f4memoStr(d4fieldJ(t, 6))), longText);
}

// A search text shorter than the key matches by its beginning, so B1 finds B100. B150 lies between
// two keys and stops at B200. The blank in "B " sorts before the 1 of B100, so that search stops
// at B100 without a match, and text beyond the key's ten characters is ignored.
TEST_F(TableTest, SeekAnswersFoundAfterAndEndOfFile) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  for (const char* k : {"B200", "A100", "B100", "C300"}) ASSERT_EQ(appendPerson(t, k, "x"), 0);
  d4tagSelect(t, d4tag(t, "KEY"));
  struct Case {
    const char* key;
    int code;
    const char* at;
  } cases[] = {
      {"B1", 0, "B100"},         {"B100", 0, "B100"},       {"B150", 2, "B200"},
      {"B100      ", 0, "B100"}, {"B100 X", 2, "B200"},     {"A", 0, "A100"},
      {"", 0, "A100"},           {"D", 3, ""},              {"B100      ZZZ", 0, "B100"},
      {"B ", 2, "B100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d4seek(t, c.key), c.code) << c.key;
    EXPECT_EQ(text(t, 1), c.at) << c.key;
    EXPECT_EQ(d4eof(t) != 0, c.code == 3) << c.key;
  }
}

TEST_F(TableTest, SkipStopsAtBothEnds) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  for (const char* k : {"C", "A", "B"}) ASSERT_EQ(appendPerson(t, k, "x"), 0);
  d4tagSelect(t, d4tag(t, "KEY"));
  ASSERT_EQ(d4seek(t, "B"), 0);
  EXPECT_EQ(d4skip(t, 1), 0);
  EXPECT_EQ(text(t, 1), "C");
  EXPECT_EQ(d4skip(t, 1), 3);
  EXPECT_TRUE(d4eof(t));
  EXPECT_EQ(text(t, 1), "");
  // One step back from the end of file lands on the last row, not on the one before it.
  EXPECT_EQ(d4skip(t, -1), 0);
  EXPECT_EQ(text(t, 1), "C");
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(d4skip(t, -1), 4);
  EXPECT_TRUE(d4bof(t));
  // The refused step leaves the first row current, so the skip of 2 below counts from A and
  // reaches C.
  EXPECT_EQ(text(t, 1), "A");
  EXPECT_EQ(d4skip(t, 2), 0);
  EXPECT_EQ(text(t, 1), "C");
  ASSERT_EQ(d4bottom(t), 0);
  EXPECT_EQ(text(t, 1), "C");
  // With no tag the rows come in the order they were appended: C, A, B.
  d4tagSelect(t, nullptr);
  ASSERT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 1), "C");
  EXPECT_EQ(d4skip(t, 2), 0);
  EXPECT_EQ(text(t, 1), "B");
  EXPECT_EQ(d4skip(t, 1), 3);
}

TEST_F(TableTest, EmptyTableIsAtEndOfFile) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  EXPECT_EQ(d4top(t), 3);
  EXPECT_TRUE(d4eof(t));
  d4tagSelect(t, d4tag(t, "NAME"));
  EXPECT_EQ(d4top(t), 3);
  EXPECT_EQ(d4seek(t, "A"), 3);
  EXPECT_EQ(d4bottom(t), 3);
}

}  // namespace
