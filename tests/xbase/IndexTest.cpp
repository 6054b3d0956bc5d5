/*
 * Exercises the index tags of the xBase engine, through its d4 calls and, for rebuilds and checks,
 * through the Table object. Most tests create a table, open it as t, fill it, change keys, and
 * compare a walk along a selected tag with an order worked out in plain C++. The selected tag
 * belongs to the handle: top, skip and seek follow it, and with none selected rows come in record
 * order. A seek answers 0 for a match, 2 when it stops at the next key and 3 at the end; 20 is a
 * refused duplicate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "tests/xbase/TestTable.h"

namespace {

using IndexTest = TableFixture;

TEST_F(IndexTest, TagsComeInCreationOrderAndAreFoundByName) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  std::vector<std::string> names;
  for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) names.push_back(tag->name);
  EXPECT_EQ(names, (std::vector<std::string> {"KEY", "NAME", "BORN"}));
  EXPECT_EQ(d4tag(t, "born"), d4tagNext(t, d4tagNext(t, d4tagDefault(t))));
  EXPECT_EQ(d4tag(t, "NOSUCH"), nullptr);
}

TEST_F(IndexTest, DescendingTagWalksAndSeeksFromTheTop) {
  ASSERT_EQ(createPeople(path, false, true), 0);
  open();
  for (const char* n : {"Beta", "alpha", "Delta", "Gamma", "Beta"}) ASSERT_EQ(appendPerson(t, n, n), 0);
  select("NAME");
  EXPECT_EQ(walk(t), (std::vector<std::string> {"Gamma", "Delta", "Beta", "Beta", "alpha"}));
  EXPECT_EQ(d4seek(t, "DELTA"), 0);
  EXPECT_EQ(text(t, 1), "Delta");
  // In descending order the key after C is the next smaller one, so the seek answers 2 and stops
  // at Beta, not at Delta.
  EXPECT_EQ(d4seek(t, "C"), 2);
  EXPECT_EQ(text(t, 1), "Beta");
  // A shorter key matches by its beginning and lands on the first of the two Betas; two skips then
  // pass the second and reach alpha.
  EXPECT_EQ(d4seek(t, "B"), 0);
  EXPECT_EQ(text(t, 1), "Beta");
  EXPECT_EQ(d4skip(t, 2), 0);
  EXPECT_EQ(text(t, 1), "alpha");
  EXPECT_EQ(d4seek(t, "A"), 0);
  EXPECT_EQ(d4seek(t, "0"), 3);
  EXPECT_EQ(d4seek(t, ""), 0);
  EXPECT_EQ(text(t, 1), "Gamma");
  ASSERT_EQ(d4bottom(t), 0);
  EXPECT_EQ(text(t, 1), "alpha");
}

TEST_F(IndexTest, UniqueTagRefusesADuplicateAndWritesNothing) {
  ASSERT_EQ(createPeople(path, true), 0);
  open();
  ASSERT_EQ(appendPerson(t, "K1", "One"), 0);
  ASSERT_EQ(appendPerson(t, "K2", "Two"), 0);
  // The refusal must leave nothing behind: after the reopen, both record order and the NAME tag
  // are walked, because a leftover could sit in either.
  EXPECT_EQ(appendPerson(t, "K1", "Again", 0, "", "memo of the refused row"), 20);
  d4tagSelect(t, nullptr);
  reopen();
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K1", "K2"}));
  select("NAME");
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K1", "K2"}));
  // Changing a key to one the tag holds is refused as well.
  select("KEY");
  ASSERT_EQ(d4seek(t, "K2"), 0);
  ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
  assign(t, 1, "K1");
  assign(t, 2, "Changed");
  // The failed flush also puts the stored values back in the record buffer, so field 1 reads K2
  // again and the unlock has no change left to write.
  EXPECT_EQ(d4flush(t), 20);
  EXPECT_EQ(text(t, 1), "K2");
  d4unlock(t);
  reopen();
  select("KEY");
  ASSERT_EQ(d4seek(t, "K2"), 0);
  EXPECT_EQ(text(t, 2), "Two");
}

TEST_F(IndexTest, BlankKeysComeFirstAndDeletedRowsStayUntilPack) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  for (const char* k : {"K3", "K1", "K2"}) ASSERT_EQ(appendPerson(t, k, "x"), 0);
  select("KEY");
  ASSERT_EQ(d4seek(t, "K2"), 0);
  ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
  // Blanking empties the key field and deleting only sets the flag, so the row stays in the KEY
  // tag, now ahead of K1. The unlock writes both changes.
  d4blank(t);
  d4delete(t);
  ASSERT_EQ(d4unlock(t), 0);
  ASSERT_EQ(d4top(t), 0);
  EXPECT_TRUE(d4deleted(t));
  EXPECT_EQ(text(t, 1), "");
  EXPECT_EQ(d4skip(t, 1), 0);
  EXPECT_EQ(text(t, 1), "K1");
  EXPECT_FALSE(d4deleted(t));
  EXPECT_EQ(d4seek(t, "K2"), 2);
  EXPECT_EQ(text(t, 1), "K3");
  ASSERT_EQ(d4pack(t), 0);
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K1", "K3"}));
  d4tagSelect(t, nullptr);
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K3", "K1"}));
  reopen();
  select("BORN");
  EXPECT_EQ(walk(t).size(), 2u);
}

TEST_F(IndexTest, ManyInsertsUpdatesAndDeletesKeepEveryTagInOrder) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  std::mt19937 random(7);
  std::map<std::uint32_t, std::string> keyOf;  // record -> key
  const int rows = 2000;
  for (int i = 0; i < rows; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%08u", static_cast<unsigned>(random() % 1000000));
    ASSERT_EQ(appendPerson(t, key, std::string("N") + key, i, "19700101"), 0);
    keyOf[static_cast<std::uint32_t>(d4recNo(t))] = key;
  }
  for (int i = 0; i < 800; ++i) {
    long record = static_cast<long>(1 + random() % rows);
    ASSERT_EQ(d4lock(t, record), 0);
    select("KEY");
    // Random keys may repeat, so the seek only reaches the first row with this key; the loop below
    // walks on to the wanted record.
    ASSERT_EQ(d4seek(t, keyOf[static_cast<std::uint32_t>(record)].c_str()), 0);
    while (d4recNo(t) != record) ASSERT_EQ(d4skip(t, 1), 0);
    char key[16];
    std::snprintf(key, sizeof key, i % 3 ? "%08u" : "X%07u", static_cast<unsigned>(random() % 1000000));
    assign(t, 1, key);
    ASSERT_EQ(d4unlock(t), 0);
    keyOf[static_cast<std::uint32_t>(record)] = key;
  }
  // Moving the smallest keys to the end empties the first leaves.
  select("KEY");
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(d4top(t), 0);
    ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
    // Z100000 to Z100499 sort after both the digit keys and the X keys, so each pass takes the
    // current first row to the very end.
    std::string key = "Z" + std::to_string(100000 + i);
    assign(t, 1, key);
    keyOf[static_cast<std::uint32_t>(d4recNo(t))] = key;
    ASSERT_EQ(d4unlock(t), 0);
  }
  reopen();
  std::vector<std::string> expected;
  for (auto& [r, k] : keyOf) expected.push_back(k);
  std::sort(expected.begin(), expected.end());
  select("KEY");
  EXPECT_EQ(walk(t), expected);
  std::vector<std::string> backwards;
  for (int rc = d4bottom(t); rc == 0; rc = d4skip(t, -1)) backwards.push_back(text(t, 1));
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(backwards, expected);
  select("NAME");
  EXPECT_EQ(walk(t).size(), expected.size());
  for (const std::string& k : {expected.front(), expected[expected.size() / 2], expected.back()}) {
    select("KEY");
    EXPECT_EQ(d4seek(t, k.c_str()), 0);
    EXPECT_EQ(text(t, 1), k);
  }
}

// A handle keeps the index nodes it changes until it gives the latch back;
// another handle of the file in this process gets the latch from it and
// reads every change, and what reaches the file is the whole index.
TEST_F(IndexTest, ASecondHandleOfTheFileReadsEveryChangeOfTheFirst) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  xbase::Table* other = d4open(&engine.block, path.c_str());
  ASSERT_NE(other, nullptr);
  d4tagSelect(other, d4tag(other, "KEY"));
  select("KEY");
  std::vector<std::string> expected;
  for (int i = 0; i < 900; ++i) {
    char key[16];
    // 7919 shares no factor with 100000, so the 900 keys all differ, and they arrive in scattered
    // order: 000000, 007919, 015838 and so on.
    std::snprintf(key, sizeof key, "%06d", (i * 7919) % 100000);
    ASSERT_EQ(appendPerson(t, key, std::string("N") + key), 0);
    expected.push_back(key);
    // i / 2 picks a row at most once, since i = 3, 7, 11 gives 1, 3, 5. A key therefore gets its R
    // only once, and the seek can find it by its old name.
    if (i % 4 == 3) {
      // The other handle renames a row the first one wrote.
      const std::string earlier = expected[static_cast<std::size_t>(i / 2)];
      ASSERT_EQ(d4seek(other, earlier.c_str()), 0) << i;
      ASSERT_EQ(d4lock(other, d4recNo(other)), 0);
      const std::string renamed = "R" + earlier;
      assign(other, 1, renamed);
      ASSERT_EQ(d4unlock(other), 0);
      expected[static_cast<std::size_t>(i / 2)] = renamed;
    }
    if (i % 100 != 99) continue;
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(walk(other), sorted) << i;
    EXPECT_EQ(walk(t), sorted) << i;
  }
  ASSERT_EQ(d4close(other), 0);
  reopen();
  std::vector<xbase::Tag*> wrong;
  // The reopen comes first so that the check reads the index as it stands in the file, not nodes
  // kept by a handle.
  EXPECT_EQ(t->checkTags(wrong), 0);
  std::sort(expected.begin(), expected.end());
  select("KEY");
  EXPECT_EQ(walk(t), expected);
}

TEST_F(IndexTest, RemovingKeysFromFullLeavesKeepsTheTagWhole) {
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 8, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}};
  ASSERT_EQ(xbase::createTable(path.c_str(), fields, tags), 0);
  open();
  // Pairs "pq      " and "pq     X": the second shares seven bytes with the
  // first and only one with the pair before, so removing the first makes the
  // second take more room in a leaf that a rebuild filled completely.
  std::vector<std::string> kept;
  for (int i = 0; i < 600; ++i) {
    // The first two letters tell the 600 prefixes apart, for example i = 27 gives Bb0; the third
    // character stays 0 because i never reaches 676.
    std::string prefix = {static_cast<char>('A' + i / 26 % 26), static_cast<char>('a' + i % 26), static_cast<char>('0' + i / 676)};
    ASSERT_EQ(d4appendStart(t, 0), 0);
    assign(t, 1, prefix);
    ASSERT_EQ(d4append(t), 0);
    ASSERT_EQ(d4appendStart(t, 0), 0);
    assign(t, 1, prefix + "    X");
    ASSERT_EQ(d4append(t), 0);
    kept.push_back(prefix + "    X");
  }
  ASSERT_EQ(t->reindex(), 0);
  select("KEY");
  for (int r = 1; r <= 1200; r += 2) {
    ASSERT_EQ(d4lock(t, r), 0);
    // With no tag selected, rows come in record order, so top and r - 1 skips reach record r. Odd
    // records hold the bare prefix of each pair, and ~ moves their keys behind all letters.
    d4tagSelect(t, nullptr);
    ASSERT_EQ(d4top(t), 0);
    ASSERT_EQ(d4skip(t, r - 1), 0);
    assign(t, 1, "~");
    ASSERT_EQ(d4unlock(t), 0) << r;
  }
  for (int i = 0; i < 600; ++i) kept.push_back("~");
  std::sort(kept.begin(), kept.end());
  reopen();
  select("KEY");
  EXPECT_EQ(walk(t), kept);
}

TEST_F(IndexTest, ReindexRebuildsADamagedTag) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  for (int i = 0; i < 400; ++i) ASSERT_EQ(appendPerson(t, "K" + std::to_string(1000 + i), "x"), 0);
  d4close(t);
  {
    // Scribble over the nodes after the headers, as a broken disk would.
    xbase::OsFile f;
    ASSERT_TRUE(f.open((path + ".CDX").c_str()));
    std::vector<unsigned char> junk(4096, 0xEE);
    // The junk covers the last 4096 bytes of the index file and leaves the headers at its start
    // alone, so the table can still be opened.
    ASSERT_TRUE(f.write(static_cast<std::uint64_t>(f.size()) - 4096, junk.data(), junk.size()));
  }
  open();
  select("KEY");
  std::vector<std::string> seen = walk(t);
  EXPECT_NE(seen.size(), 400u);
  ASSERT_EQ(t->reindex(), 0);
  EXPECT_EQ(walk(t).size(), 400u);
  reopen();
  select("NAME");
  EXPECT_EQ(walk(t).size(), 400u);
}

TEST_F(IndexTest, MemoCompressKeepsTheTextsAndShrinksTheFile) {
  ASSERT_EQ(createPeople(path), 0);
  open();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(appendPerson(t, "K" + std::to_string(i), "x", 0, "", std::string(300, 'a' + i % 26)), 0);
  select("KEY");
  for (int round = 0; round < 5; ++round) {
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
      ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
      // Nothing flushes between rows, so moving on has to store the pending memo. The last round,
      // 4, leaves 304 times E in each row.
      assign(t, 6, std::string(300 + round, 'A' + round));
    }
    d4unlock(t);
  }
  auto sizeBefore = std::filesystem::file_size(path + ".FPT");
  ASSERT_EQ(d4memoCompress(t), 0);
  // Up to 120 texts were written and only 20 are still in use, so about a sixth of the file should
  // remain.
  EXPECT_LT(std::filesystem::file_size(path + ".FPT"), sizeBefore / 3);
  reopen();
  select("KEY");
  int n = 0;
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1), ++n) EXPECT_EQ(text(t, 6), std::string(304, 'E'));
  EXPECT_EQ(n, 20);
}

TEST_F(IndexTest, NumericAndDateTagsSortByValue) {
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 6, 0}, {"AMOUNT", 'N', 8, 2}, {"DAY", 'D', 8, 0}};
  const xbase::TagSpec tags[] = {{"AMOUNT", "AMOUNT", false, false}, {"DAY", "DAY", false, false}};
  ASSERT_EQ(xbase::createTable(path.c_str(), fields, tags), 0);
  open();
  struct Row {
    const char* key;
    const char* amount;
    const char* day;
  } rows[] = {{"A", "12.50", "20010203"}, {"B", "-3", "19991231"}, {"C", "100", "20000101"}, {"D", "0", ""}};
  for (const Row& r : rows) {
    ASSERT_EQ(d4appendStart(t, 0), 0);
    assign(t, 1, r.key);
    assign(t, 2, r.amount);
    assign(t, 3, r.day);
    ASSERT_EQ(d4append(t), 0);
  }
  select("AMOUNT");
  EXPECT_EQ(walk(t), (std::vector<std::string> {"B", "D", "A", "C"}));
  // The seek compares numbers, not text: 12.5 finds the stored 12.50, and 13 stops at 100,
  // although "100" as text sorts before "13".
  EXPECT_EQ(d4seek(t, "12.5"), 0);
  EXPECT_EQ(text(t, 1), "A");
  EXPECT_EQ(d4seek(t, "13"), 2);
  EXPECT_EQ(text(t, 1), "C");
  select("DAY");
  EXPECT_EQ(walk(t), (std::vector<std::string> {"D", "B", "C", "A"}));
  EXPECT_EQ(d4seek(t, "20000101"), 0);
  EXPECT_EQ(text(t, 1), "C");
}

TEST(KeyExpression, EvaluatesTheFunctionsTheCatalogueUses) {
  std::vector<xbase::FieldInfo> fields = {
      {"NAME", 'C', 0, 8, 0}, {"DAY", 'D', 8, 8, 0}, {"SEQ", 'N', 16, 4, 0}, {"FLAG", 'L', 20, 1, 0}};
  // The first byte is the deletion mark, and field offsets count from the byte after it: NAME at 0
  // is read from byte 1, FLAG at 20 from byte 21.
  std::string record = " smith   20240301  12T";
  struct Case {
    const char* expression;
    const char* result;
    int width;
  } cases[] = {
      {"NAME", "smith   ", 8},
      {"UPPER(NAME)+DTOS(DAY)", "SMITH   20240301", 16},
      {"STR(SEQ,3)", " 12", 3},
      {"STR(SEQ)", "        12", 10},
      {"LEFT(NAME,3)", "smi", 3},
      {"RIGHT(DTOS(DAY),4)", "0301", 4},
      {"SUBSTR(NAME,2,3)", "mit", 3},
      {"TRIM(NAME)+\"!\"", "smith!", 9},
      {"IIF(FLAG,\"Y\",\"N\")", "Y", 1},
      {"IIF(DELETED(),'D',UPPER(LEFT(NAME,1)))", "S", 1},
      {"upper(name)", "SMITH   ", 8},
  };
  for (const Case& c : cases) {
    xbase::KeyExpression e;
    ASSERT_TRUE(e.compile(c.expression, fields)) << c.expression;
    // The width is the largest the result can have, not the length of this one: TRIM(NAME)+"!"
    // gives 6 characters here but is 8 + 1 = 9 wide.
    EXPECT_EQ(e.width(), c.width) << c.expression;
    EXPECT_EQ(e.evaluate(reinterpret_cast<const unsigned char*>(record.data())).text, c.result) << c.expression;
  }
  // The numbers out of range may come from a damaged tag header.
  for (const char* bad : {"", "NOSUCH", "UPPER(", "NAME+", "DTOS(NAME)", "NAME+SEQ", "STR(NAME)", "((((NAME",
                          "STR(SEQ,8444444444)", "STR(SEQ,4,8444444444)", "LEFT(NAME,8444444444)",
                          "RIGHT(NAME,-8444444444)", "SUBSTR(NAME,8444444444)", "SUBSTR(NAME,2,8444444444)",
                          "DTOS(DAY+3E20)", "DTOS(DAY-3E20)"}) {
    xbase::KeyExpression e;
    // These must fail when compiled, before a record is read: open brackets, unknown names, mixed
    // types, and numbers such as 8444444444 that don't fit in 32 bits.
    EXPECT_FALSE(e.compile(bad, fields)) << bad;
  }
}

}  // namespace
