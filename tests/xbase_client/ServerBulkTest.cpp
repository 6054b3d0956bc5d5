// Appends in a batch: blocks of rows in one statement each, numbered on
// without gaps, under the append lock while a block is open.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

// Fields are assigned by position below: 0 the key, 1 the amount, 2 the memo. The KEY tag is
// created as unique, which is what makes a repeated key fail with rUnique.
const xbase::FieldSpec itemFields[] = {{"KEY", 'C', 10, 0}, {"AMOUNT", 'N', 10, 2}, {"NOTE", 'M', 10, 0}};
const xbase::TagSpec itemTags[] = {{"KEY", "KEY", true, false}};

// Pads with zeros to ten characters, the width of KEY, so that text order is number order: 12
// gives 0000000012. n may have ten characters at most, since the unsigned count of zeros would
// wrap.
std::string keyOf(long n) {
  std::string key = std::to_string(n);
  return std::string(10 - key.size(), '0') + key;
}

// Returns append's own code; -1 stands for a start that was refused, so the two failures can be
// told apart.
int addItem(xclient::ServerTable& table, long n) {
  if (table.appendStart(false) != xbase::rSuccess) return -1;
  table.assignText(0, keyOf(n));
  table.assignText(1, std::to_string(n) + ".25");
  table.assignText(2, "note " + std::to_string(n));
  return table.append();
}

class ServerBulk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.reset(problem)) << problem;
    ASSERT_EQ(xclient::createServerTable(server.session, "ITEMS", itemFields, itemTags, problem), 0) << problem;
    // table gets a connection of its own while other shares the server's session, so the two
    // compete for locks.
    ASSERT_EQ(session.connect(server.connection), 0) << session.lastError();
    ASSERT_EQ(xclient::ServerTable::open(session, "ITEMS", nullptr, table), 0);
    ASSERT_EQ(xclient::ServerTable::open(server.session, "ITEMS", nullptr, other), 0);
  }

  ServerDatabase server;
  xclient::OdbcSession session;
  std::unique_ptr<xclient::ServerTable> table;
  std::unique_ptr<xclient::ServerTable> other;
};

}  // namespace

TEST_F(ServerBulk, BlocksOfRowsAreNumberedOnAndKeepOtherAppendsOutWhileOpen) {
  ASSERT_EQ(addItem(*other, 1), 0);
  ASSERT_EQ(table->beginBulk(), 0);
  for (long n = 2; n <= 1201; ++n) {
    ASSERT_EQ(addItem(*table, n), 0) << n;
    ASSERT_EQ(table->recordNumber(), n) << "record numbers follow each other";
  }
  EXPECT_EQ(addItem(*other, 5000), xbase::rLocked) << "another append waits for the open block";
  ASSERT_EQ(table->unlock(), 0);
  EXPECT_EQ(addItem(*other, 1202), 0);
  EXPECT_EQ(other->recordNumber(), 1202) << "a later append numbers on after the batch";

  other->selectTag(other->tagAt(0));
  long count = 0;
  for (int rc = other->top(); rc == 0 && !other->isEof(); rc = other->skip(1)) {
    ++count;
    ASSERT_EQ(other->fieldText(0), keyOf(count));
    ASSERT_EQ(other->recordNumber(), count);
    ASSERT_EQ(other->fieldText(2), "note " + std::to_string(count));
  }
  EXPECT_EQ(count, 1202);
}

TEST_F(ServerBulk, AFailedBlockWritesNothingNorAnyAppendAfterIt) {
  ASSERT_EQ(addItem(*other, 3), 0);
  ASSERT_EQ(table->beginBulk(), 0);
  // Row 3 repeats the key added above, yet its append returns 0: rows gather in the block and the
  // clash comes out only when flush sends them.
  for (long n : {1, 2, 3, 4}) ASSERT_EQ(addItem(*table, n), 0);
  EXPECT_EQ(table->flush(), xbase::rUnique) << "the block holds a key the table has";
  EXPECT_EQ(addItem(*table, 5), xbase::rUnique);
  EXPECT_EQ(table->unlock(), xbase::rUnique);
  std::vector<xclient::SqlRow> rows;
  ASSERT_EQ(server.session.run("SELECT count(*) FROM items", {}, &rows), 0);
  // The one row is the key 3 added before the batch; keys 1, 2 and 4 went down with the block.
  EXPECT_EQ(rows[0][0].text, "1");
  EXPECT_EQ(addItem(*table, 6), 0) << "the batch ended with the unlock";
}
