/*
 * Runs a table object through seeks, skips, appends, deletes and packs over a people table of four
 * rows, made anew for a test. Column 0 holds a ten-character key and column 1 a name; index 0
 * orders by key, and index 1 is sought by name in capitals. A seek answers 1 on a hit and sets the
 * position that getString reads. A skip takes the caller's key and a count by reference: the steps
 * wanted go in, the steps made come out.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Qel.h"

namespace {

class Navigation : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    table = open(createPeople());
    // The rows go in as 3, 1, 4, 2, so record order starts at Carol while key order starts at Ann,
    // and a test can tell the two apart.
    appendRow(*table, {"0000000003", "Carol"});
    appendRow(*table, {"0000000001", "Ann"});
    appendRow(*table, {"0000000004", "Dave"});
    appendRow(*table, {"0000000002", "Bob"});
    table->selectIndex(0);
  }
  void TearDown() override {
    table.reset();
    DataLayerTest::TearDown();
  }
  std::string key() { return table->getString(0).pText(); }
  // The key is copied to a local String because seekExact takes it by reference and may cut its
  // trailing blanks.
  bool seek(const char* k) {
    String text(k);
    return table->seekExact(text, 1) == 1;
  }
  // Keys met by a walk in index 0 order from the first entry.
  std::vector<std::string> walk() {
    std::vector<std::string> found;
    table->selectIndex(0);
    table->goTop();
    while (!table->isEof()) {
      found.push_back(key());
      String current = table->getString(0);
      int count = 1;
      table->skip(current, count, 0);
      // A skip that did not make its one step ends the walk, so a table that cannot move does not
      // loop without end.
      if (count != 1) break;
    }
    return found;
  }
  // The keys 1 to 9 that seek to a live record.
  std::vector<std::string> liveKeys() {
    // Found by seeks and not by skips, so the result does not lean on the walk; nine zeros and a
    // digit give a key such as 0000000003.
    std::vector<std::string> found;
    table->selectIndex(0);
    for (char c = '1'; c <= '9'; ++c) {
      const std::string k = std::string("000000000") + c;
      if (seek(k.c_str())) found.push_back(k);
    }
    return found;
  }
  std::unique_ptr<DataBase> table;
};

}  // namespace

// A row marked deleted with its key kept (as another xBase tool leaves one)
// stands before a live row of the same key: the seek for a live row walks
// past it; a key whose rows are all deleted, and an empty key, are missing.
TEST_F(Navigation, ASeekForALiveRowWalksPastDeletedRowsOfItsKey) {
  const std::string path = data.file("PEOPLE");
  markDeletedKeepingKey(path, "0000000002");
  markDeletedKeepingKey(path, "0000000003");
  appendRow(*table, {"0000000002", "Bobby"});
  table->selectIndex(0);
  // Read the marked rows again, as a workstation does at its next lock.
  for (const char* k : {"0000000002", "0000000003"}) {
    String sought(k);
    table->seekExact(sought, 0);
    if (table->lockFresh()) table->unlock();
  }
  String plain("0000000002");
  EXPECT_EQ(table->seekExact(plain, 0), 0) << "the seek alone lands on the deleted row";
  struct Case {
    const char* key;
    int found;
    const char* name;
  };
  // Key 2 has a deleted Bob before the live Bobby, key 3 has its deleted Carol alone, and key 1
  // was not touched.
  for (const Case& c : {Case{"0000000002", 1, "Bobby"}, Case{"0000000003", 0, ""}, Case{"0000000001", 1, "Ann"},
                        Case{"", 0, ""}}) {
    SCOPED_TRACE(c.key);
    String sought(c.key);
    ASSERT_EQ(table->seekLive(sought), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(table->getString(1).pText()), c.name);
    }
  }
}

TEST_F(Navigation, SkipMovesInIndexOrderAndReportsHowFar) {
  table->goTop();
  EXPECT_EQ(key(), "0000000001");
  struct Case {
    const char* from;
    int count;
    int moved;
    const char* to;
  };
  // A null target leaves the position unchecked where the walk runs off an end: from 3 by 3 there
  // is just key 4 ahead, so one step is reported, and from 2 by -5 just key 1 behind, so -1.
  const Case cases[] = {{"0000000001", 2, 2, "0000000003"},
                        {"0000000003", 3, 1, nullptr},
                        {"0000000003", -2, -2, "0000000001"},
                        {"0000000002", -5, -1, nullptr},
                        {"0000000002", 0, 0, "0000000002"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(seek(c.from));
    String k(c.from);
    int count = c.count;
    table->skip(k, count, 0);
    EXPECT_EQ(count, c.moved) << c.from << " by " << c.count;
    if (c.to) {
      EXPECT_EQ(key(), c.to) << c.from << " by " << c.count;
    }
  }
  table->selectIndex(1);
  ASSERT_TRUE(seek("BOB"));
  String bob("0000000002");
  int count = 1;
  table->skip(bob, count, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::string(table->getString(1).pText()), "Carol") << "in the order of the selected tag";
}

TEST_F(Navigation, SkipFromAnotherRecordSeeksTheCallersKeyFirst) {
  ASSERT_TRUE(seek("0000000004"));
  String k("0000000001");
  int count = 1;
  // Stepping from the table's own position, key 4, would find nothing ahead and report 0; starting
  // from the caller's key 1 gives key 2.
  table->skip(k, count, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(key(), "0000000002");

  ASSERT_TRUE(seek("0000000002"));
  String same("0000000002");
  count = 1;
  table->skip(same, count, 1);
  EXPECT_EQ(count, 1) << "the flag seeks the key again";
  EXPECT_EQ(key(), "0000000003");
}

TEST_F(Navigation, SkipFromADeletedRecordMovesNothing) {
  ASSERT_TRUE(seek("0000000002"));
  ASSERT_EQ(table->deleteRecord(), 1);
  String gone("0000000002");
  int count = 1;
  table->skip(gone, count, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(liveKeys(), (std::vector<std::string>{"0000000001", "0000000003", "0000000004"}));
}

TEST_F(Navigation, SkipBackStopsBeforeADeletedRecord) {
  ASSERT_TRUE(seek("0000000001"));
  ASSERT_EQ(table->deleteRecord(), 1);
  ASSERT_TRUE(seek("0000000003"));
  String k("0000000003");
  // Key 2 is one live step back; the next would be the deleted Ann, so two of the three steps are
  // not made and the table rests on key 2.
  int count = -3;
  table->skip(k, count, 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(key(), "0000000002");
}

TEST_F(Navigation, SeekFindsLiveRecordsOnly) {
  EXPECT_TRUE(seek("0000000004"));
  String missing("0000000009");
  EXPECT_EQ(table->seekExact(missing, 1), 0);
  EXPECT_EQ(table->isEof(), 1) << "a miss leaves the table at end of file";
  EXPECT_EQ(table->getString(1).length(), 0u);

  ASSERT_TRUE(seek("0000000004"));
  ASSERT_EQ(table->deleteRecord(), 1);
  EXPECT_FALSE(seek("0000000004"));
}

TEST_F(Navigation, SeekOfBlanksGoesToEndOfFileWithoutSeeking) {
  table->goTop();
  String blanks("     ");
  EXPECT_EQ(table->seekExact(blanks, 1), 0);
  EXPECT_EQ(blanks.length(), 0u) << "the caller's key loses its trailing blanks";
  EXPECT_EQ(table->isEof(), 1);
}

TEST_F(Navigation, WithoutIndexRecordOrderAndSkipOnlyGoesToTheFirstRecord) {
  ASSERT_TRUE(seek("0000000003"));
  table->selectIndex(7);
  EXPECT_EQ(table->indexNumber, 7);
  // In record order the row after Carol is Ann; in key order it would be Dave.
  String three("0000000003");
  int count = 1;
  table->skip(three, count, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(key(), "0000000001") << "a number beyond the tags selects record order";

  table->selectIndex(-1);
  String k("0000000003");
  count = 2;
  // The table stands on Ann here, so reading key 3 afterwards shows that it went to Carol, the
  // first record, though no step is counted.
  table->skip(k, count, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(key(), "0000000003");
}

TEST_F(Navigation, TopBottomAndEndOfFile) {
  table->goBottom();
  EXPECT_EQ(key(), "0000000004");
  table->goTop();
  EXPECT_EQ(key(), "0000000001");
  table->goEof();
  EXPECT_EQ(table->isEof(), 1);
  EXPECT_EQ(table->getString(0).length(), 0u);
}

TEST_F(Navigation, PackPurgesBlankAndDuplicateKeys) {
  appendRow(*table, {nullptr, "Nobody"});
  appendRow(*table, {"0000000002", "Bob again"});
  EXPECT_EQ(table->pack(1, 1), 0) << "records were purged";
  EXPECT_EQ(walk(), (std::vector<std::string>{"0000000001", "0000000002", "0000000003", "0000000004"}));
  EXPECT_EQ(table->pack(1, 1), 1) << "nothing left to purge";
}

TEST_F(Navigation, PackRemovesDeletedRecords) {
  ASSERT_TRUE(seek("0000000003"));
  ASSERT_EQ(table->deleteRecord(), 1);
  // The answer 0 is for purged blank or duplicate keys; dropping a row already deleted still gives
  // 1.
  EXPECT_EQ(table->pack(0, 0), 1);
  EXPECT_EQ(walk(), (std::vector<std::string>{"0000000001", "0000000002", "0000000004"}));
}

TEST_F(Navigation, PurgeBlankRecordsWalksTheWholeTable) {
  EXPECT_EQ(table->purgeBlankRecords(), 0);
  appendRow(*table, {nullptr, "Nobody"});
  appendRow(*table, {"0000000005", "Eve"});
  EXPECT_EQ(table->purgeBlankRecords(), 1);
  EXPECT_EQ(table->pack(0, 0), 1);
  EXPECT_EQ(walk(),
            (std::vector<std::string>{"0000000001", "0000000002", "0000000003", "0000000004", "0000000005"}));
}

TEST_F(Navigation, AppendStartsOnlyOnEngineSuccess) {
  table->goEof();
  // An append by hand: start it, fill the new row, append, flush, then unlock; the seek afterwards
  // shows that the row reached the index too.
  EXPECT_EQ(table->appendStart(), 1);
  String k("0000000006");
  table->setString(k, 0);
  table->append();
  table->flushTable();
  table->unlock();
  EXPECT_TRUE(seek("0000000006"));
}
