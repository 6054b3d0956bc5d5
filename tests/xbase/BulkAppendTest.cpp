/*
 * Appends thousands of records in one batch and checks them through a second handle on the same
 * table. While the batch is open that second handle is refused its locks with 50; d4unlock or
 * d4close ends the batch, and after either the index no longer carries its mark of a change in
 * progress. The fields, memos and tag order read back must then match what keyOf and noteOf give
 * for each number.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/xbase/TestTable.h"

namespace {

using BulkAppend = TableFixture;

// Seven padded digits make text order equal number order, so keyOf(42) is "B0000042" and the KEY
// tag must list the keys as they were appended.
std::string keyOf(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "B%07d", i);
  return key;
}

// Long enough that the batch is written several times on the way, and one
// text of more than 64 KB.
std::string noteOf(int i) {
  if (i == 1500) return std::string(70000, 'L') + keyOf(i);
  // Gives 40 to 239 letters before the key, so neighbouring memos differ in length as well as in
  // content.
  return std::string(static_cast<std::size_t>(40 + i % 200), 'n') + keyOf(i);
}

// A missing or short index file leaves the mark zeroed and so counts as not marked.
bool isIndexMarkedAsChanging(const std::string& path) {
  std::ifstream in(path + ".CDX", std::ios::binary);
  char mark[4] = {};
  in.seekg(16);
  in.read(mark, 4);
  return std::string(mark, 4) == "KVOW";
}

TEST_F(BulkAppend, ABatchIsWrittenWholeWithItsMemosAndTagsAndKeepsOthersOut) {
  const int count = 3000;
  ASSERT_EQ(createPeople(path, true), 0);
  open();
  xbase::Table* other = d4open(&engine.block, path.c_str());
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(t->beginBulk(), 0);
  EXPECT_EQ(d4lockAppend(other), 50);
  EXPECT_EQ(d4lock(other, 1), 50);
  select("KEY");
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(appendPerson(t, keyOf(i), "Name " + keyOf(i), i, "20240101", noteOf(i)), 0) << i;
    if (i == 2000) {
      // A duplicate is refused in a batch as elsewhere, and a record of
      // the batch can be found, read and changed before the batch ends.
      EXPECT_EQ(appendPerson(t, keyOf(1000), "Again"), 20);
      ASSERT_EQ(d4seek(t, keyOf(1500).c_str()), 0);
      EXPECT_EQ(text(t, 6), noteOf(1500));
      ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
      assign(t, 2, "Changed in the batch");
      ASSERT_EQ(d4flush(t), 0);
    }
  }
  ASSERT_EQ(d4unlock(t), 0);
  EXPECT_FALSE(isIndexMarkedAsChanging(path));
  EXPECT_EQ(d4lockAppend(other), 0);
  EXPECT_EQ(d4unlock(other), 0);

  d4tagSelect(other, d4tag(other, "KEY"));
  std::vector<std::string> expected;
  for (int i = 0; i < count; ++i) expected.push_back(keyOf(i));
  EXPECT_EQ(walk(other), expected);
  d4tagSelect(other, nullptr);
  int i = 0;
  for (int rc = d4top(other); rc == 0; rc = d4skip(other, 1), ++i) {
    ASSERT_EQ(text(other, 1), keyOf(i));
    EXPECT_EQ(f4long(d4fieldJ(other, 3)), i);
    EXPECT_EQ(text(other, 6), noteOf(i)) << i;
  }
  EXPECT_EQ(i, count);
  d4tagSelect(other, d4tag(other, "NAME"));
  // The name was assigned in mixed case; the tag is searched in capitals.
  ASSERT_EQ(d4seek(other, "CHANGED IN THE BATCH"), 0);
  EXPECT_EQ(text(other, 1), keyOf(1500));
  EXPECT_EQ(walk(other).size(), expected.size());
}

TEST_F(BulkAppend, CloseWritesWhatIsLeftOfTheBatch) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  ASSERT_EQ(t->beginBulk(), 0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(appendPerson(t, keyOf(i), "x", 0, "", noteOf(i)), 0);
  // No d4unlock comes first, so closing alone has to write the ten records.
  ASSERT_EQ(d4close(t), 0);
  open();
  d4tagSelect(t, d4tag(t, "BORN"));
  std::vector<std::string> keys = walk(t);
  ASSERT_EQ(keys.size(), 10u);
  // All ten dates are empty, so equal keys have to come in the order of appending.
  EXPECT_EQ(keys.back(), keyOf(9));
  ASSERT_EQ(d4bottom(t), 0);
  EXPECT_EQ(text(t, 6), noteOf(9));
  EXPECT_FALSE(isIndexMarkedAsChanging(path));
}

}  // namespace
