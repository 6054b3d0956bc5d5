// Blocks of writes: one transaction on the server, kept whole or not at
// all, with the locks given back inside held until the block ends.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

// The helpers below name these fields by position: 0 is the key and 1 the value.
const xbase::FieldSpec rowFields[] = {{"KEY", 'C', 10, 0}, {"VALUE", 'N', 10, 0}};
const xbase::TagSpec rowTags[] = {{"KEY", "KEY", false, false}};

// One simulated workstation: a connection of its own and a handle on ROWS that works through it.
// Two of them let a test see what one does to the other's rows and locks.
class Workstation {
 public:
  bool start(const std::string& connection) {
    // The table is opened over the session, so the connection has to come first; the && leaves the
    // open out when connecting fails.
    return session.connect(connection) == 0 &&
           xclient::ServerTable::open(session, "ROWS", nullptr, table) == xbase::rSuccess;
  }
  // Ends the block as the client library does: pending rows go first, and
  // a lost block's rows are forgotten.
  int endBlock() {
    // Rows still pending in the handle must go before the session ends the block, or they would
    // miss its commit.
    table->closeBlock();
    const int rc = session.endBlock();
    if (rc != 0) table->forgetBlock();
    return rc;
  }
  // Members are destroyed in reverse order, so the table goes while the session it uses still
  // exists.
  xclient::OdbcSession session;
  std::unique_ptr<xclient::ServerTable> table;
};

// Answers -1 when the append cannot start and otherwise the code of append itself, which is how a
// test sees blockLost.
int addRow(xclient::ServerTable& table, const std::string& key, long value) {
  if (table.appendStart(false) != xbase::rSuccess) return -1;
  table.assignText(0, key);
  table.assignText(1, std::to_string(value));
  return table.append();
}

// A locked update as the data layer writes it: seek, lock, assign, flush,
// unlock.
int updateRow(xclient::ServerTable& table, const std::string& key, long value) {
  // The seek goes by the selected tag, and tag 0 is KEY.
  table.selectTag(table.tagAt(0));
  int rc = table.seek(key.c_str());
  if (rc != xbase::rSuccess) return rc;
  rc = table.lockRecord(table.recordNumber());
  if (rc != xbase::rSuccess) return rc;
  table.assignText(1, std::to_string(value));
  rc = table.flush();
  const int unlocked = table.unlock();
  // The unlock has run even when the flush failed, so no lock is left behind; the flush's code
  // goes first because it tells why the row was not written.
  return rc != xbase::rSuccess ? rc : unlocked;
}

class ServerBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.reset(problem)) << problem;
    // ROWS has to exist before the two workstations open it.
    ASSERT_EQ(xclient::createServerTable(server.session, "ROWS", rowFields, rowTags, problem), 0) << problem;
    ASSERT_TRUE(a.start(server.connection)) << a.session.lastError();
    ASSERT_TRUE(b.start(server.connection)) << b.session.lastError();
    // The rows go in outside a block, so the other connections see K1=1, K2=2 and K3=3 when a test
    // begins.
    for (long n = 1; n <= 3; ++n) ASSERT_EQ(addRow(*a.table, "K" + std::to_string(n), n), 0);
  }

  // The rows as the server has them, read by a third connection.
  std::vector<std::string> rows() {
    std::vector<xclient::SqlRow> found;
    // The key is stored with blanks up to its width and the value as a number, so both are brought
    // to a plain form such as K1=1. Ordering by recno lists rows as they were appended, whatever
    // was updated since.
    EXPECT_EQ(server.session.run("SELECT rtrim(key) || '=' || CAST(CAST(value AS integer) AS text) FROM rows "
                                 "ORDER BY recno",
                                 {}, &found),
              0)
        << server.session.lastError();
    std::vector<std::string> texts;
    for (const auto& row : found) texts.push_back(row[0].text);
    return texts;
  }

  // A block that writes an update, an append and a second update.
  void writeBlock() {
    ASSERT_EQ(a.session.beginBlock(), 0);
    ASSERT_EQ(updateRow(*a.table, "K1", 10), 0);
    ASSERT_EQ(addRow(*a.table, "K4", 4), 0);
    ASSERT_EQ(updateRow(*a.table, "K2", 20), 0);
  }

  // Another workstation's lock of a row, given back at once.
  int lockFromB(const std::string& key) {
    b.table->selectTag(b.table->tagAt(0));
    int rc = b.table->seek(key.c_str());
    if (rc == xbase::rSuccess) rc = b.table->lockRecord(b.table->recordNumber());
    // The unlock runs after a refused lock as well, so a check leaves nothing held that could
    // disturb the next one.
    b.table->unlock();
    return rc;
  }

  // Declared first and so destroyed last, after both workstations have gone.
  ServerDatabase server;
  Workstation a;
  Workstation b;
  const std::vector<std::string> before{"K1=1", "K2=2", "K3=3"};
};

}  // namespace

// Follows a block from both sides. Workstation a has already called unlock on K1 and K2, yet b is
// refused them until endBlock, while K3, which the block did not touch, is free. K2 is written
// twice, and the later 21 is what the commit keeps.
TEST_F(ServerBlocks, ABlockIsSeenByOthersOnlyOnceCommittedAndHoldsItsLocksUntilThen) {
  writeBlock();
  EXPECT_EQ(rows(), before) << "nothing of an open block is on the server for the others";
  EXPECT_EQ(lockFromB("K1"), xbase::rLocked) << "a row the block wrote stays locked after its unlock";
  EXPECT_EQ(lockFromB("K3"), 0) << "rows the block did not lock are free";
  ASSERT_EQ(updateRow(*a.table, "K2", 21), 0) << "a row the block wrote is locked again";
  EXPECT_EQ(lockFromB("K2"), xbase::rLocked);
  ASSERT_EQ(a.endBlock(), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"K1=10", "K2=21", "K3=3", "K4=4"}));
  EXPECT_EQ(lockFromB("K1"), 0) << "the end of the block gives the locks back";
  EXPECT_EQ(lockFromB("K2"), 0);
  EXPECT_EQ(updateRow(*a.table, "K3", 30), 0) << "after the block every write is its own again";
  EXPECT_EQ(rows()[2], "K3=30");
}

TEST_F(ServerBlocks, ALockTakenInABlockAndStillHeldOutlivesIt) {
  ASSERT_EQ(a.session.beginBlock(), 0);
  a.table->selectTag(a.table->tagAt(0));
  ASSERT_EQ(a.table->seek("K3"), 0);
  // Unlike updateRow, this takes a lock without giving it back, so when the block ends it is still
  // in use and must not go with the locks whose unlock was only put off.
  ASSERT_EQ(a.table->lockRecord(a.table->recordNumber()), 0);
  ASSERT_EQ(a.endBlock(), 0);
  EXPECT_EQ(lockFromB("K3"), xbase::rLocked) << "the lock is still the workstation's";
  a.table->unlock();
  EXPECT_EQ(lockFromB("K3"), 0);
}

// A trigger checked at commit refuses the block when it holds a row of key
// REFUSED: the server refuses the commit itself.
TEST_F(ServerBlocks, ACommitTheServerRefusesKeepsNothingOfTheBlockAndGivesItsLocksBack) {
  ASSERT_EQ(server.session.run("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF rtrim(NEW.key) = 'REFUSED' THEN RAISE EXCEPTION 'refused at commit'; END IF; "
                               "RETURN NEW; END $$"),
            0)
      << server.session.lastError();
  // INITIALLY DEFERRED moves the check from the insert to the commit. The REFUSED row can
  // therefore be added without an error, and the failure comes only from endBlock.
  ASSERT_EQ(server.session.run("CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT OR UPDATE ON rows "
                               "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_row()"),
            0)
      << server.session.lastError();
  writeBlock();
  ASSERT_EQ(addRow(*a.table, "REFUSED", 5), 0) << "the row is refused only at the commit";
  EXPECT_NE(a.endBlock(), 0);
  EXPECT_EQ(rows(), before) << "neither the updates nor the appends of the block are kept";
  EXPECT_EQ(lockFromB("K1"), 0) << "the locks of a refused block are given back";
  EXPECT_EQ(updateRow(*a.table, "K3", 30), 0) << "the workstation writes on after the refused block";
  EXPECT_EQ(addRow(*a.table, "K5", 5), 0);
  // K4 was in the refused block and is missing, while K3=30 and K5 were written after it and stay.
  EXPECT_EQ(rows(), (std::vector<std::string>{"K1=1", "K2=2", "K3=30", "K5=5"}));
}

TEST_F(ServerBlocks, AConnectionDroppedInABlockLosesTheBlockAndRefusesItsLaterWrites) {
  std::vector<xclient::SqlRow> pid;
  // The number of the server process behind a's connection is read while it still works, so that
  // the test's own connection can end that process below.
  ASSERT_EQ(a.session.run("SELECT pg_backend_pid()", {}, &pid), 0);
  writeBlock();
  ASSERT_EQ(server.session.run("SELECT pg_terminate_backend(CAST(? AS integer))", {{pid[0][0].text, false}}), 0);
  // The first write after the cut is the one that notices it.
  EXPECT_EQ(updateRow(*a.table, "K3", 30), xclient::connectionLost);
  long lostLocks = 0;
  ASSERT_EQ(xclient::reconnectTables(a.session, {a.table.get()}, lostLocks), 0);
  // Reconnecting does not clear the loss. Writes are refused until endBlock has reported it, since
  // K3 alone would otherwise be kept without the updates that belong with it.
  EXPECT_EQ(updateRow(*a.table, "K3", 30), xclient::blockLost) << "the rest of a lost block is not written alone";
  EXPECT_EQ(addRow(*a.table, "K6", 6), xclient::blockLost);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(a.endBlock(), xclient::blockLost) << "the end says the block was lost";
  EXPECT_EQ(rows(), before) << "nothing of the block is half written";
  EXPECT_EQ(updateRow(*a.table, "K3", 30), 0) << "the next block or write goes on";
  EXPECT_EQ(rows()[2], "K3=30");
}

TEST_F(ServerBlocks, AStatementRefusedInABlockRollsItBackAtOnceWhileReadsGoOn) {
  writeBlock();
  // The cast of x to a number fails on the server, and PostgreSQL then refuses the whole
  // transaction, not just this statement.
  EXPECT_NE(a.session.run("SELECT CAST('x' AS integer)"), 0);
  EXPECT_TRUE(a.session.isBlockLost());
  a.table->selectTag(a.table->tagAt(0));
  EXPECT_EQ(a.table->seek("K3"), 0) << "reads go on in a lost block";
  EXPECT_EQ(updateRow(*a.table, "K3", 30), xclient::blockLost);
  EXPECT_EQ(a.endBlock(), xclient::blockLost);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(lockFromB("K1"), 0);
}

// Closing the handle has to send the row it still holds. The session's own endBlock is called
// here, because the table is already closed and has no part in ending the block.
TEST_F(ServerBlocks, ATableClosedInABlockSendsTheRowsItHeldBack) {
  ASSERT_EQ(a.session.beginBlock(), 0);
  ASSERT_EQ(addRow(*a.table, "K4", 4), 0);
  ASSERT_EQ(a.table->close(), 0);
  ASSERT_EQ(a.session.endBlock(), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"K1=1", "K2=2", "K3=3", "K4=4"}));
}

// A second handle shares a's session, so it belongs to the same workstation and must see writes
// that the block still holds, while the third connection behind rows must not. The second half
// loses the block with such a write pending and checks that later reads do not send it.
TEST_F(ServerBlocks, AWriteHeldForTheBlockIsReadBackByEveryHandleAndNeverSentOnceTheBlockIsLost) {
  std::unique_ptr<xclient::ServerTable> other;
  ASSERT_EQ(xclient::ServerTable::open(a.session, "ROWS", nullptr, other), xbase::rSuccess);
  other->selectTag(other->tagAt(0));
  ASSERT_EQ(a.session.beginBlock(), 0);
  ASSERT_EQ(updateRow(*a.table, "K1", 10), 0);
  ASSERT_EQ(updateRow(*a.table, "K2", 20), 0);
  ASSERT_EQ(other->seek("K2"), 0);
  EXPECT_EQ(other->fieldLong(1), 20) << "another handle of the workstation reads the row as written";
  // By the KEY tag the top row is K1, the block's other update.
  ASSERT_EQ(other->top(), 0);
  EXPECT_EQ(other->fieldLong(1), 10);
  ASSERT_EQ(a.table->seek("K1"), 0);
  EXPECT_EQ(a.table->fieldLong(1), 10) << "the writing handle reads its own write";
  EXPECT_EQ(rows(), before) << "the others see nothing before the commit";

  // K3 is not read between this update and the failing statement, so no read has called for the
  // held write before the block is lost.
  ASSERT_EQ(updateRow(*a.table, "K3", 30), 0);
  EXPECT_NE(a.session.run("SELECT CAST('x' AS integer)"), 0);
  ASSERT_TRUE(a.session.isBlockLost());
  // This read comes after the loss; if it sent the held K3 first, the row would be written outside
  // the block and show up in rows below.
  EXPECT_EQ(other->seek("K3"), 0) << "reads go on in a lost block";
  EXPECT_EQ(rows(), before) << "a write held when the block was lost is not written alone";
  EXPECT_EQ(a.endBlock(), xclient::blockLost);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(lockFromB("K3"), 0) << "the lost block's locks are given back";
}
