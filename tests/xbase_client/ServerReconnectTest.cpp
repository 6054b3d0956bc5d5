// A workstation whose connection goes (the server restarted, the network
// dropped it) connects again and takes its locks again, or counts those
// another workstation took meanwhile.
#include <cstdlib>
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
  // The server ends the connections that hold advisory locks (A's).
  void endLockingConnections() {
    xclient::OdbcSession killer;
    ASSERT_EQ(killer.connect(server.connection), 0) << killer.lastError();
    ASSERT_EQ(killer.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND "
                         "datname = current_database() AND pid IN (SELECT pid FROM pg_locks WHERE locktype = "
                         "'advisory')"),
              0)
        << killer.lastError();
    // The connection is gone once its locks are.
    for (int attempt = 0; attempt < 1200; ++attempt) {
      std::vector<xclient::SqlRow> rows;
      ASSERT_EQ(killer.run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'", {}, &rows), 0);
      if (!rows.empty() && rows[0][0].text == "0") return;
      Sleep(50);
    }
    FAIL() << "A's connection did not end";
  }
  // B writes 110 into the first row under its lock, once A's lock is gone,
  // and lets go or still holds it.
  void otherWrites(Station& b, bool isLettingGo) {
    ASSERT_TRUE(b.start(server.connection)) << b.session.lastError();
    b.table->selectTag(b.table->tagAt(0));
    ASSERT_EQ(b.table->seek("0000000001"), 0);
    int rc = -1;
    for (int attempt = 0; attempt < 1200 && (rc = b.table->lockRecord(1)) != 0; ++attempt) Sleep(50);
    ASSERT_EQ(rc, 0) << "A's locks are gone";
    b.table->assignText(1, "110");
    ASSERT_EQ(b.table->flush(), 0);
    if (isLettingGo) {
      ASSERT_EQ(b.table->unlock(), 0);
    }
  }
  long storedValue() {
    std::vector<xclient::SqlRow> rows;
    xclient::OdbcSession reader;
    EXPECT_EQ(reader.connect(server.connection), 0) << reader.lastError();
    EXPECT_EQ(reader.run("SELECT value FROM rows WHERE key = '0000000001' AND NOT deleted", {}, &rows), 0)
        << reader.lastError();
    return rows.size() == 1 ? std::atol(rows[0][0].text.c_str()) : -1;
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
  EXPECT_EQ(a.table->flush(), xclient::recordChanged) << "the record whose lock was lost is not written over";
  b.table->unlock();
  EXPECT_EQ(a.table->flush(), 0) << "nothing is pending any more";
  ASSERT_EQ(b.table->seek("0000000002"), 0);
  EXPECT_EQ(b.table->fieldLong(1), 1) << "nor is it written once the row is free";
}

namespace {

// A's change pending on a locked row when its connection goes; meanwhile
// another workstation (B) leaves the row alone, writes it and lets go, or
// writes it and still holds it.
enum class Other { leavesIt, wroteAndLeft, stillHolds };

struct LostUpdateCase {
  const char* name;
  bool isRestart;  // the server stopped and started, else A's connection ended by the server
  Other other;
};

void PrintTo(const LostUpdateCase& c, std::ostream* os) { *os << c.name; }

class ReconnectAfterPendingChange : public ServerReconnect, public ::testing::WithParamInterface<LostUpdateCase> {
 protected:
  void dropA() {
    if (GetParam().isRestart) {
      ASSERT_TRUE(isHalted = controlServer("halt")) << "the test server did not stop";
      ASSERT_TRUE(controlServer("resume")) << "the test server did not start again";
      isHalted = false;
      return;
    }
    endLockingConnections();
  }
  void bWrites(Station& b) { otherWrites(b, GetParam().other == Other::wroteAndLeft); }
};

}  // namespace

// A lock comes back to A only while nobody took it and the row is as A
// read it; otherwise the lock counts as lost and A's pending write is
// refused as a record another workstation changed: never written over
// B's acknowledged one, also not once B lets go.
TEST_P(ReconnectAfterPendingChange, ThePendingWriteGoesOnlyOverTheRowItWasMadeOn) {
  const LostUpdateCase& c = GetParam();
  ASSERT_EQ(a.table->fieldText(0), "0000000001");
  a.table->assignText(1, "101");
  dropA();
  Station b;
  if (c.other != Other::leavesIt) bWrites(b);
  EXPECT_EQ(a.table->flush(), xclient::connectionLost);
  long lostLocks = -1;
  ASSERT_EQ(a.reconnect(lostLocks), 0) << a.session.lastError();
  if (c.other == Other::leavesIt) {
    EXPECT_EQ(lostLocks, 0) << "nobody took the lock or changed the row";
    EXPECT_EQ(a.table->flush(), 0);
    EXPECT_EQ(storedValue(), 101);
    return;
  }
  EXPECT_EQ(lostLocks, 1) << "the first row's lock is lost, the second's is held again";
  EXPECT_EQ(a.table->flush(), xclient::recordChanged);
  EXPECT_EQ(a.table->fieldLong(1), 110) << "A now sees B's row";
  EXPECT_EQ(storedValue(), 110);
  if (c.other == Other::stillHolds) {
    ASSERT_EQ(b.table->unlock(), 0);
  }
  EXPECT_EQ(a.table->flush(), 0) << "nothing is pending any more";
  EXPECT_EQ(storedValue(), 110) << "B's acknowledged write stays";
  Station c2;
  ASSERT_TRUE(c2.start(server.connection)) << c2.session.lastError();
  EXPECT_EQ(c2.table->lockRecord(2), xbase::rLocked) << "the untouched row's lock was taken again";
}

INSTANTIATE_TEST_SUITE_P(Outages, ReconnectAfterPendingChange,
                         ::testing::Values(LostUpdateCase{"droppedRowLeftAlone", false, Other::leavesIt},
                                           LostUpdateCase{"droppedOtherWroteAndLeft", false, Other::wroteAndLeft},
                                           LostUpdateCase{"droppedOtherStillHolds", false, Other::stillHolds},
                                           LostUpdateCase{"restartRowLeftAlone", true, Other::leavesIt},
                                           LostUpdateCase{"restartOtherWroteAndLeft", true, Other::wroteAndLeft},
                                           LostUpdateCase{"restartOtherStillHolds", true, Other::stillHolds}),
                         [](const ::testing::TestParamInfo<LostUpdateCase>& info) { return std::string(info.param.name); });

namespace {

// A's write of a change to the first row fails, and so does the unlock
// after it, which forgets A's locks: the server refuses the statement, or
// A's connection ends (the user gives up reaching the server). Meanwhile
// another workstation (B) writes the row, or leaves it alone.
struct FailedWriteCase {
  const char* name;
  bool isDropped;  // A's connection ended, else the server refused the write
  bool isChangedElsewhere;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class AfterFailedWrite : public ServerReconnect, public ::testing::WithParamInterface<FailedWriteCase> {
 protected:
  void failTheWrite() {
    if (GetParam().isDropped) {
      endLockingConnections();
      EXPECT_EQ(a.table->flush(), xclient::connectionLost);
      EXPECT_EQ(a.table->unlock(), xclient::connectionLost);
      long lostLocks = -1;
      ASSERT_EQ(a.reconnect(lostLocks), 0) << a.session.lastError();
      EXPECT_EQ(lostLocks, 0) << "the locks were forgotten with the failed unlock";
      return;
    }
    ASSERT_EQ(server.session.run("CREATE TABLE refusal (refused boolean); INSERT INTO refusal VALUES (true); "
                                 "CREATE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 "IF (SELECT refused FROM refusal) THEN RAISE EXCEPTION 'refused'; END IF; "
                                 "RETURN NEW; END $$; CREATE TRIGGER refuse_write BEFORE UPDATE ON rows FOR EACH "
                                 "ROW EXECUTE FUNCTION refuse_write()"),
              0)
        << server.session.lastError();
    EXPECT_NE(a.table->flush(), 0);
    EXPECT_NE(a.table->unlock(), 0);
    ASSERT_EQ(server.session.run("UPDATE refusal SET refused = false"), 0) << server.session.lastError();
  }
};

}  // namespace

// The change stays pending, and a later call writes it: only while the row
// is still as A's lock read it. Over B's write it is dropped, answered as a
// record changed elsewhere, and A reads B's row.
TEST_P(AfterFailedWrite, TheChangeGoesLaterOnlyOverTheRowItWasMadeOn) {
  const FailedWriteCase& c = GetParam();
  ASSERT_EQ(a.table->fieldText(0), "0000000001");
  a.table->assignText(1, "101");
  failTheWrite();
  EXPECT_EQ(storedValue(), 1);
  if (!c.isChangedElsewhere) {
    EXPECT_EQ(a.table->flush(), 0) << a.session.lastError();
    EXPECT_EQ(storedValue(), 101);
    return;
  }
  Station b;
  otherWrites(b, true);
  EXPECT_EQ(a.table->flush(), xclient::recordChanged) << a.session.lastError();
  EXPECT_EQ(a.table->fieldLong(1), 110) << "A now sees B's row";
  EXPECT_EQ(a.table->flush(), 0) << "nothing is pending any more";
  EXPECT_EQ(storedValue(), 110) << "B's write stays";
}

INSTANTIATE_TEST_SUITE_P(Writes, AfterFailedWrite,
                         ::testing::Values(FailedWriteCase{"refusedRowLeftAlone", false, false},
                                           FailedWriteCase{"refusedOtherWrote", false, true},
                                           FailedWriteCase{"droppedRowLeftAlone", true, false},
                                           FailedWriteCase{"droppedOtherWrote", true, true}),
                         [](const ::testing::TestParamInfo<FailedWriteCase>& info) {
                           return std::string(info.param.name);
                         });
