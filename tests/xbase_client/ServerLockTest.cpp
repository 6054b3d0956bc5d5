// Locks and writes between workstations: each connection to the server is
// one workstation.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LocalFolder.h"
#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

const xbase::FieldSpec counterFields[] = {{"KEY", 'C', 10, 0}, {"VALUE", 'N', 10, 0}};
const xbase::TagSpec counterTags[] = {{"KEY", "KEY", false, false}};

// One connection with COUNTER open on it. The table is given the address of readLock, so a test
// can switch the mode after the open, and the object must stay where it is while the table lives.
// The session is declared first and so outlives the table that uses it.
class Workstation {
 public:
  bool start(const std::string& connection) {
    return session.connect(connection) == 0 &&
           xclient::ServerTable::open(session, "COUNTER", &readLock, table) == xbase::rSuccess;
  }
  xclient::OdbcSession session;
  std::unique_ptr<xclient::ServerTable> table;
  unsigned char readLock = 0;
};

// A failed ASSERT leaves only this helper, not the test that called it; the test goes on with the
// failure recorded.
void addRow(xclient::ServerTable& table, const char* key, const char* value) {
  ASSERT_EQ(table.appendStart(false), 0);
  table.assignText(0, key);
  table.assignText(1, value);
  ASSERT_EQ(table.append(), 0);
}

class ServerLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.reset(problem)) << problem;
    ASSERT_EQ(xclient::createServerTable(server.session, "COUNTER", counterFields, counterTags, problem), 0) << problem;
    ASSERT_TRUE(a.start(server.connection)) << a.session.lastError();
    ASSERT_TRUE(b.start(server.connection)) << b.session.lastError();
    // These become records 1 and 2, numbers the tests use directly. The unlock after them lets
    // each test start with no lock held by a.
    addRow(*a.table, "0000000001", "1");
    addRow(*a.table, "0000000002", "2");
    a.table->unlock();
  }

  ServerDatabase server;
  Workstation a;
  Workstation b;
};

// Runs a copy of this program as a workstation that locks the first record
// and then waits to be ended.
class LockHolder {
 public:
  LockHolder() {
    // The event is manual-reset and starts unsignalled, so once the child sets it, it stays set
    // however late the parent waits.
    locked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Two things are needed for the child to use the event: the handle marked inheritable here,
    // and TRUE for inheriting handles in CreateProcessA. The handle then has the same value in the
    // child, so its number can travel on the command line.
    SetHandleInformation(locked, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    std::string command = "\"" + ownProgram() + "\" --child hold-lock " +
                          std::to_string(reinterpret_cast<std::uintptr_t>(locked));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // If the start fails, info.hProcess stays null, which waitLocked and the destructor test for.
    // The thread handle is of no use here and is closed at once.
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &info)) {
      CloseHandle(info.hThread);
    }
  }
  ~LockHolder() {
    // Ends a child that is still running when a test leaves early. After kill() the process handle
    // is still open, so closing it is left to this place.
    if (info.hProcess) {
      TerminateProcess(info.hProcess, 9);
      CloseHandle(info.hProcess);
    }
    CloseHandle(locked);
  }
  // False both when the child never started and when it has not reported its lock within 20
  // seconds.
  bool waitLocked() { return info.hProcess && WaitForSingleObject(locked, 20000) == WAIT_OBJECT_0; }
  // Ends the child with no chance to unlock or disconnect, then waits until the process is really
  // gone. Call it only after waitLocked has returned true, since the process handle is not checked
  // here.
  void kill() {
    TerminateProcess(info.hProcess, 9);
    WaitForSingleObject(info.hProcess, 10000);
  }

 private:
  HANDLE locked = nullptr;
  PROCESS_INFORMATION info{};
};

}  // namespace

// The child's side of LockHolder: argv[2] is the role and argv[3] the event handle as a decimal
// number. The exit codes tell where it stopped: 90 for wrong arguments, 91 for no connection or
// table, 92 for a refused lock.
int runChildRole(int argc, char** argv) {
  if (argc < 4 || std::string(argv[2]) != "hold-lock") return 90;
  HANDLE locked = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(argv[3])));
  std::string problem;
  const std::string connection = testConnection(problem);
  Workstation w;
  if (connection.empty() || !w.start(connection)) return 91;
  w.table->top();
  if (w.table->lockRecord(w.table->recordNumber()) != xbase::rSuccess) return 92;
  // Signalled only once the lock is held, so the parent never tests too early. The sleep keeps the
  // lock until the parent ends this process, and bounds the child's life to about a minute if
  // nobody does.
  SetEvent(locked);
  Sleep(60000);
  return 0;
}

TEST_F(ServerLocks, RecordAndAppendLocksAreSeenByOtherWorkstations) {
  a.table->top();
  const long first = a.table->recordNumber();
  ASSERT_EQ(a.table->lockRecord(first), 0);
  EXPECT_EQ(a.table->lockRecord(first), 0) << "a lock held is held again";
  EXPECT_EQ(b.table->lockRecord(first), xbase::rLocked);
  b.table->top();
  // The assignment changes only b's buffer. The refused flush keeps it there, so the second flush,
  // after a's unlock, writes the same change without assigning it again.
  b.table->assignText(1, "50");
  EXPECT_EQ(b.table->flush(), xbase::rLocked) << "a write of a record another holds";
  EXPECT_EQ(b.table->lockRecord(first + 1), 0) << "other records stay free";
  ASSERT_EQ(a.table->unlock(), 0);
  EXPECT_EQ(b.table->flush(), 0) << "the write goes through once the lock is given back";
  EXPECT_EQ(b.table->lockRecord(first), 0);
  b.table->unlock();

  ASSERT_EQ(a.table->lockAppend(), 0);
  ASSERT_EQ(b.table->appendStart(false), 0);
  b.table->assignText(0, "0000000003");
  // As with the flush, a refused append keeps the started row: the append after a's unlock
  // succeeds without a new appendStart.
  EXPECT_EQ(b.table->append(), xbase::rLocked);
  EXPECT_EQ(b.table->lockAppend(), xbase::rLocked);
  // The holder of the append lock can still append under it.
  addRow(*a.table, "0000000004", "4");
  a.table->unlock();
  EXPECT_EQ(b.table->append(), 0);
  b.table->unlock();
}

TEST_F(ServerLocks, AnUnlockWritesTheLockedRecordAndGivesBackEveryLock) {
  a.table->top();
  ASSERT_EQ(a.table->lockRecord(2), 0);
  ASSERT_EQ(a.table->lockRecord(1), 0);
  ASSERT_EQ(a.table->lockAppend(), 0);
  // top() left a on record 1, and locking by number does not move it, so this changes record 1. No
  // flush follows: the unlock has to write it, and b reads 11 below.
  a.table->assignText(1, "11");
  ASSERT_EQ(a.table->unlock(), 0);
  EXPECT_EQ(b.table->lockRecord(1), 0);
  EXPECT_EQ(b.table->lockRecord(2), 0);
  EXPECT_EQ(b.table->lockAppend(), 0);
  ASSERT_EQ(b.table->top(), 0);
  EXPECT_EQ(b.table->fieldLong(1), 11);
  b.table->unlock();
  EXPECT_EQ(b.table->pack(), 0) << "no shared pack lock is left behind";
}

TEST_F(ServerLocks, WritesAreSeenAtTheNextPositioning) {
  b.table->selectTag(b.table->tagAt(0));
  ASSERT_EQ(b.table->seek("0000000002"), 0);
  EXPECT_EQ(b.table->fieldLong(1), 2);
  a.table->selectTag(a.table->tagAt(0));
  ASSERT_EQ(a.table->seek("0000000002"), 0);
  a.table->assignText(1, "20");
  ASSERT_EQ(a.table->flush(), 0);
  // This key sorts before 0000000001, so b's top() lands on it only if the server is asked again.
  addRow(*a.table, "0000000000", "0");
  EXPECT_EQ(b.table->fieldLong(1), 2) << "the buffer holds what was read";
  ASSERT_EQ(b.table->skip(0), 0);
  EXPECT_EQ(b.table->fieldLong(1), 20);
  ASSERT_EQ(b.table->top(), 0);
  EXPECT_EQ(b.table->fieldText(0), "0000000000");
}

TEST_F(ServerLocks, ARowAnotherChangedIsSeenAfterALockAndNeverWrittenFromAStaleWindow) {
  addRow(*a.table, "0000000003", "3");
  a.table->unlock();
  a.table->selectTag(a.table->tagAt(0));
  ASSERT_EQ(a.table->top(), 0);
  // Row 3 is now among the rows a has fetched, before b changes it to 30.
  ASSERT_EQ(a.table->skip(1), 0) << "the walk fetches the rows after the first";
  b.table->selectTag(b.table->tagAt(0));
  ASSERT_EQ(b.table->seek("0000000003"), 0);
  ASSERT_EQ(b.table->lockRecord(b.table->recordNumber()), 0);
  b.table->assignText(1, "30");
  ASSERT_EQ(b.table->unlock(), 0);

  ASSERT_EQ(a.table->skip(1), 0);
  EXPECT_EQ(a.table->fieldLong(1), 3) << "a skip inside the window serves the row as it was fetched";
  ASSERT_EQ(a.table->lockRecord(a.table->recordNumber()), 0);
  EXPECT_EQ(a.table->fieldLong(1), 30) << "the lock reads the row again";
  // Assigning the key its own value gives the unlock something to write. Were the old row written
  // back whole, VALUE would return to 3.
  a.table->assignText(0, "0000000003");
  ASSERT_EQ(a.table->unlock(), 0);
  ASSERT_EQ(b.table->skip(0), 0);
  EXPECT_EQ(b.table->fieldLong(1), 30) << "the other workstation's change is kept";

  ASSERT_EQ(a.table->seek("0000000002"), 0);
  ASSERT_EQ(b.table->seek("0000000002"), 0);
  b.table->assignText(1, "200");
  ASSERT_EQ(b.table->flush(), 0);
  ASSERT_EQ(a.table->skip(0), 0);
  EXPECT_EQ(a.table->fieldLong(1), 200) << "a skip of 0 reads the row again";
}

TEST_F(ServerLocks, KeysSoughtInOrderAreServedFromTheRowsFetchedAndReadAgainByALock) {
  for (const char* key : {"0000000003", "0000000004", "0000000005", "0000000006", "0000000007"}) {
    addRow(*a.table, key, "0");
  }
  a.table->unlock();
  a.table->selectTag(a.table->tagAt(0));
  b.table->selectTag(b.table->tagAt(0));
  // Three seeks in rising order lead the client to fetch rows ahead. b changes row 5 only
  // afterwards, so a may hold its old value until the lock.
  for (const char* key : {"0000000001", "0000000002", "0000000003"}) ASSERT_EQ(a.table->seek(key), 0) << key;
  ASSERT_EQ(b.table->seek("0000000005"), 0);
  ASSERT_EQ(b.table->lockRecord(b.table->recordNumber()), 0);
  b.table->assignText(1, "55");
  ASSERT_EQ(b.table->unlock(), 0);
  ASSERT_EQ(a.table->seek("0000000004"), 0);
  ASSERT_EQ(a.table->seek("0000000005"), 0);
  EXPECT_EQ(a.table->fieldText(0), "0000000005");
  ASSERT_EQ(a.table->lockRecord(a.table->recordNumber()), 0);
  EXPECT_EQ(a.table->fieldLong(1), 55) << "the lock reads the row again";
  a.table->assignText(1, "56");
  ASSERT_EQ(a.table->unlock(), 0);
  EXPECT_EQ(a.table->seek("0000000006"), 0);
  // A key past the last gives rEof; one before the first gives rAfter and stops at the next higher
  // key, 0000000001.
  EXPECT_EQ(a.table->seek("0000000009"), xbase::rEof);
  EXPECT_EQ(a.table->seek("0000000000"), xbase::rAfter);
  EXPECT_EQ(a.table->fieldText(0), "0000000001");
  ASSERT_EQ(b.table->skip(0), 0);
  EXPECT_EQ(b.table->fieldLong(1), 56);
}

TEST_F(ServerLocks, ReadLockModeLocksTheRecordReachedOrStaysWhereItWas) {
  b.readLock = 1;
  ASSERT_EQ(b.table->top(), 0);
  EXPECT_EQ(a.table->top(), 0);
  EXPECT_EQ(a.table->lockRecord(a.table->recordNumber()), xbase::rLocked);
  b.table->unlock();
  ASSERT_EQ(a.table->lockRecord(a.table->recordNumber()), 0);
  // b moves to record 2, and a holds record 1, so the top() that follows cannot get its read lock.
  b.table->skip(1);
  EXPECT_EQ(b.table->top(), xbase::rLocked);
  EXPECT_EQ(b.table->fieldText(0), "0000000002") << "a refused read lock leaves the place as it was";
}

TEST_F(ServerLocks, PackWaitsForOtherWorkstationsLocks) {
  a.table->top();
  a.table->markDeleted();
  a.table->flush();
  // The lock is on record 2, not on the deleted one: a lock on any record is enough to hold up the
  // pack.
  ASSERT_EQ(b.table->lockRecord(2), 0);
  EXPECT_EQ(a.table->pack(), xbase::rLocked);
  b.table->unlock();
  EXPECT_EQ(a.table->pack(), 0);
  EXPECT_EQ(b.table->top(), 0);
  EXPECT_EQ(b.table->fieldText(0), "0000000002");
  EXPECT_EQ(b.table->skip(1), xbase::rEof);
}

TEST_F(ServerLocks, NoWorkstationLocksWhileAPackRuns) {
  a.table->top();
  a.table->markDeleted();
  a.table->flush();
  // A third connection holds the table in share mode: the pack, past its
  // check of the other workstations' locks, waits at its first change.
  xclient::OdbcSession holder;
  ASSERT_EQ(holder.connect(server.connection), 0) << holder.lastError();
  ASSERT_EQ(holder.begin(), 0);
  ASSERT_EQ(holder.run("LOCK TABLE counter IN SHARE MODE"), 0) << holder.lastError();
  // Written by the pack's thread and read only after the join, so it needs no lock of its own.
  int packed = -1;
  std::thread packing([&] { packed = a.table->pack(); });
  bool isWaiting = false;
  for (int tries = 0; tries < 3000 && !isWaiting; ++tries) {
    std::vector<xclient::SqlRow> rows;
    // A row with granted false on counter shows the pack queued behind holder's share lock. The
    // poll tries up to 3000 times with 20 ms between, about a minute.
    ASSERT_EQ(holder.run("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = CAST('counter' AS regclass)",
                         {}, &rows),
              0);
    isWaiting = !rows.empty() && rows[0][0].text != "0";
    if (!isWaiting) Sleep(20);
  }
  // The results are kept and checked after the join, because the commit and the join must come
  // first: the pack cannot finish while holder keeps its share lock.
  const int recordLock = b.table->lockRecord(2);
  const int appendLock = b.table->lockAppend();
  holder.commit();
  packing.join();
  ASSERT_TRUE(isWaiting) << "the pack did not wait";
  EXPECT_EQ(recordLock, xbase::rLocked) << "a record lock taken during the pack would hold a renumbered record";
  EXPECT_EQ(appendLock, xbase::rLocked);
  EXPECT_EQ(packed, 0);
  b.table->unlock();
  ASSERT_EQ(b.table->top(), 0);
  EXPECT_EQ(b.table->fieldText(0), "0000000002");
  // The pack removed record 1, so the row with key 0000000002 is now record 1.
  EXPECT_EQ(b.table->lockRecord(1), 0) << "after the pack";
}

TEST_F(ServerLocks, AClientThatDiesFreesItsLocks) {
  LockHolder holder;
  ASSERT_TRUE(holder.waitLocked()) << "the child did not lock";
  a.table->top();
  const long first = a.table->recordNumber();
  EXPECT_EQ(a.table->lockRecord(first), xbase::rLocked);
  holder.kill();
  int rc = xbase::rLocked;
  // The server may notice the lost connection only some time after the process ends, so the lock
  // is tried up to 600 times, 100 ms apart. Any code other than rLocked ends the loop, and only 0
  // passes.
  for (int attempt = 0; attempt < 600 && rc == xbase::rLocked; ++attempt) {
    rc = a.table->lockRecord(first);
    if (rc == xbase::rLocked) Sleep(100);
  }
  EXPECT_EQ(rc, 0) << "the server kept the dead client's lock";
}
