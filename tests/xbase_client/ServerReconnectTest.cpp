// A workstation whose connection goes (the server restarted, the network
// dropped it) connects again and takes its locks again, or counts those
// another workstation took meanwhile.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

const xbase::FieldSpec rowFields[] = {{"KEY", 'C', 10, 0}, {"VALUE", 'N', 10, 0}};
const xbase::TagSpec rowTags[] = {{"KEY", "KEY", false, false}};

struct Station {
  bool start(const std::string& connection) {
    return session.connect(connection) == 0 &&
           xclient::ServerTable::open(session, "ROWS", nullptr, table) == xbase::rSuccess;
  }
  int reconnect(long& lostLocks) { return xclient::reconnectTables(session, {table.get()}, lostLocks); }
  xclient::OdbcSession session;
  std::unique_ptr<xclient::ServerTable> table;
};

class ServerReconnect : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.reset(problem)) << problem;
    ASSERT_EQ(xclient::createServerTable(server.session, "ROWS", rowFields, rowTags, problem), 0) << problem;
    ASSERT_TRUE(a.start(server.connection)) << a.session.lastError();
    for (const char* key : {"0000000001", "0000000002", "0000000003"}) {
      ASSERT_EQ(a.table->appendStart(false), 0);
      a.table->assignText(0, key);
      a.table->assignText(1, "1");
      ASSERT_EQ(a.table->append(), 0);
    }
    a.table->selectTag(a.table->tagAt(0));
    ASSERT_EQ(a.table->top(), 0);
    ASSERT_EQ(a.table->lockRecord(1), 0);
    ASSERT_EQ(a.table->lockRecord(2), 0);
  }
  void TearDown() override {
    if (isHalted) controlServer("resume");
  }

  ServerDatabase server;
  Station a;
  bool isHalted = false;
};

}  // namespace

TEST_F(ServerReconnect, AServerStoppedAndStartedUnderTheClientIsReachedAgainWithTheLocks) {
  ASSERT_TRUE(isHalted = controlServer("halt")) << "the test server did not stop";
  EXPECT_EQ(a.table->skip(1), xclient::connectionLost);
  EXPECT_TRUE(a.session.isLost());
  EXPECT_EQ(a.table->skip(1), xclient::connectionLost) << "later calls fail at once";
  long lostLocks = -1;
  EXPECT_EQ(a.reconnect(lostLocks), xclient::connectionLost) << "the server is still down";
  ASSERT_TRUE(controlServer("resume")) << "the test server did not start again";
  isHalted = false;
  ASSERT_EQ(a.reconnect(lostLocks), 0) << a.session.lastError();
  EXPECT_EQ(lostLocks, 0);
  EXPECT_EQ(a.reconnect(lostLocks), 1) << "nothing to do once connected";

  Station b;
  ASSERT_TRUE(b.start(server.connection)) << b.session.lastError();
  EXPECT_EQ(b.table->lockRecord(1), xbase::rLocked) << "the lock was taken again";
  EXPECT_EQ(b.table->lockRecord(3), 0);
  ASSERT_EQ(a.table->skip(1), 0) << "the walk goes on from where it was";
  EXPECT_EQ(a.table->fieldText(0), "0000000002");
  a.table->assignText(1, "7");
  ASSERT_EQ(a.table->flush(), 0);
  ASSERT_EQ(b.table->seek("0000000002"), 0);
  EXPECT_EQ(b.table->fieldLong(1), 7);
}

TEST_F(ServerReconnect, ADroppedConnectionCountsTheLocksAnotherWorkstationTookMeanwhile) {
  ASSERT_EQ(a.table->skip(1), 0);
  Station b;
  ASSERT_TRUE(b.start(server.connection)) << b.session.lastError();
  std::vector<xclient::SqlRow> rows;
  ASSERT_EQ(b.session.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                          "AND datname = current_database() AND pid IN (SELECT pid FROM pg_locks WHERE locktype = "
                          "'advisory')",
                          {}, &rows),
            0)
      << b.session.lastError();
  for (int attempt = 0; attempt < 1200 && b.table->lockRecord(2) != 0; ++attempt) Sleep(50);
  ASSERT_EQ(b.table->lockRecord(2), 0) << "the dropped connection's locks are free";
  a.table->assignText(1, "9");
  EXPECT_EQ(a.table->flush(), xclient::connectionLost) << a.session.lastState() << " " << a.session.lastError();
  long lostLocks = 0;
  ASSERT_EQ(a.reconnect(lostLocks), 0) << a.session.lastError();
  EXPECT_EQ(lostLocks, 1);
  EXPECT_EQ(b.table->lockRecord(1), xbase::rLocked) << "the lock no one took is held again";
  EXPECT_EQ(a.table->flush(), xbase::rLocked) << "the record whose lock was lost is not written over";
  b.table->unlock();
  EXPECT_EQ(a.table->flush(), 0) << "the pending write goes through once free";
}
