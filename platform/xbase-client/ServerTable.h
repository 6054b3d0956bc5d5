#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/FieldInfo.h"
#include "platform/xbase/KeyExpression.h"
#include "platform/xbase-client/OdbcSession.h"

// One table opened on the server: its fields and tags as the catalogue
// tables describe them, the current record and its buffer (the engine's
// record bytes, so that fields read exactly as in local mode), and the
// locks this handle holds. A walk forward fetches the rows after the
// current one in one statement, a window that grows while the walk goes
// on, and serves the skips and seeks that land in it; the first and last
// records, a seek outside the window, a lock, a write and a skip of 0 read
// from the server, so a write of another workstation is seen at the next
// window or lock, and a locked record is never written from a stale copy.
// Locks are the server's advisory locks of this connection: other
// workstations see them, and the server frees them when the connection
// ends, also when a client dies. Within a block (one transaction of the
// session) an unlock writes the record and leaves the locks to the end of
// the block; once the block is lost, locks, writes and appends are refused.
namespace xclient {

class ServerTable;

struct ClientField {
  ServerTable* pTable = nullptr;
  int index = 0;
  std::string text;
};

struct ClientTag {
  std::string name;
  std::string expression;
  bool isUnique = false;
  bool isDescending = false;
  xbase::KeyExpression key;
  xbase::ValueType type = xbase::ValueType::Character;
  int keyLength = 0;
  std::string sql;  // the key as the server computes it
  std::string column;  // the same as a column of the key's width
  bool isUsable = false;
};

class ServerTable {
 public:
  // `pReadLock` points at the client's read-lock setting.
  static int open(OdbcSession& session, const char* pName, const unsigned char* pReadLock,
                  std::unique_ptr<ServerTable>& table);
  ~ServerTable();
  ServerTable(const ServerTable&) = delete;
  ServerTable& operator=(const ServerTable&) = delete;

  int close();

  int fieldCount() const { return static_cast<int>(fields.size()); }
  const xbase::FieldInfo& fieldInfo(int j) const { return fields[static_cast<std::size_t>(j)]; }
  ClientField* field(int j);
  int fieldNumber(const char* pName) const;

  ClientTag* tagAt(std::size_t i) const { return i < tagList.size() ? tagList[i].get() : nullptr; }
  ClientTag* tag(const char* pName) const;
  ClientTag* nextTag(ClientTag* pTag) const;
  void selectTag(ClientTag* pTag);

  int top();
  int bottom();
  int goEof();
  int skip(long count);
  int seek(const char* pText);
  bool isEof() const { return onEof; }
  bool isBof() const { return onBof; }
  long recordNumber() const;
  bool isDeleted() const { return buffer[0] == '*'; }

  std::string fieldText(int j) const;
  long fieldLong(int j) const;
  bool fieldTrue(int j) const;
  int assignText(int j, const std::string& text);
  int assignLong(int j, long value);

  void blank();
  void markDeleted();
  int appendStart(bool useMemo);
  int append();

  // Appends in a batch, as the local engine's bulk mode: until unlock,
  // appended rows go to the server a block at a time, each block one
  // statement in a transaction of its own under the table's append lock,
  // which keeps other workstations' appends out meanwhile (they are
  // answered 50). A failed block writes nothing, nor does any append after
  // it. A positioning sends the rows appended so far first, unless the
  // window answers it (a seek that checks that a key is new) or it needs
  // no row (the end of the table). Within a block of writes every append
  // goes so, and the rows go at the block's end at the latest.
  int beginBulk();

  // For a reader that only reads (a report), leaving the handle's place as
  // it was: every live row in record order (pTag null), or those of a key
  // range of a tag in its order (from the first key not below `low` while
  // the key, cut to the length of `high`, is not above it), a block of rows
  // per statement. The rows come as their record bytes without the
  // deletion mark and their memo texts.
  using RowReader = std::function<void(const std::string& record, const std::vector<std::string>& memos)>;
  int scanRows(const ClientTag* pTag, const std::string& low, const std::string& high, const RowReader& read);

  int lockRecord(long record);
  int lockAppend();
  int unlock();
  // After a new connection: takes the locks this handle held again, where
  // no other workstation took them and the row is still as it was when it
  // was locked (its version on the server unchanged), and forgets the
  // others; answers how many it forgot. A change pending on a record whose
  // lock was forgotten is refused (recordChanged) instead of written.
  int retakeLocks();
  // After a block that was lost: forgets the rows fetched and written in it.
  void forgetBlock();
  int flush();
  // The pending change and the appended rows held back, before a block of
  // writes ends.
  int sendHeldRows();
  // The same, and the locks the block took that are still held made to
  // outlive it.
  int closeBlock();
  int pack();
  int memoCompress();

 private:
  explicit ServerTable(OdbcSession& session) : session(session) {}

  OdbcSession& session;
  std::string name;      // upper case, as in the catalogue tables
  std::string sqlTable;  // the server's name
  std::vector<xbase::FieldInfo> fields;
  std::vector<std::unique_ptr<ClientField>> handles;
  std::vector<bool> keepsText;  // per field: a date field's text column
  std::vector<std::unique_ptr<ClientTag>> tagList;
  std::string selectList;
  std::size_t keyColumn = 2;  // where the selected tag's key follows a row
  std::int64_t lockBase = 0;
  const unsigned char* pReadLock = nullptr;

  std::vector<unsigned char> buffer;
  std::vector<std::string> memoTexts;
  std::vector<int> memoPending;
  std::int64_t current = 0;
  bool onEof = true;
  bool onBof = false;
  bool isChanged = false;
  bool isAppending = false;
  ClientTag* pSelected = nullptr;
  // The selected tag's key of the current record, as the server has it.
  std::string currentKey;
  bool isKeyKnown = false;

  std::set<std::int64_t> lockedRecords;
  bool isAppendLocked = false;
  // The record whose buffer was read again or written under its lock, and
  // the row's version (the server's xmin) then.
  std::int64_t heldCopy = 0;
  std::string heldVersion;
  // The version of each record locked, as it was when the lock was taken
  // or this handle last wrote the row.
  std::map<std::int64_t, std::string> lockVersions;
  // The pending change's lock was lost with the connection.
  bool isChangeStale = false;
  // The pending change's write failed: the version of the row it was made
  // on, which a later write of it must still find.
  struct FailedBase {
    std::int64_t record = 0;
    std::string version;
  };
  FailedBase failedBase;
  // Record locks of the block's transaction, held by the program or (given
  // back in the block) by the block alone until it ends.
  std::set<std::int64_t> lockedInBlock;
  std::set<std::int64_t> heldByBlock;

  // The rows of the tag's order from a floor on: those after the anchor
  // (the row before the first) or, for a seek's rows, those from the key
  // sought on. Rows this handle reads again or writes are kept as the
  // server has them now.
  struct Window {
    std::vector<SqlRow> rows;
    ClientTag* pTag = nullptr;
    std::string floorKey;   // the anchor's key, or the key sought
    bool isFloorIncluded = false;  // a seek's rows: a row may hold the floor's key
    std::int64_t anchor = 0;  // 0: a seek's rows, which have no anchor
    std::size_t at = 0;     // the current row: 0 the anchor, i the row i - 1
    bool isLast = false;    // the rows reach the end of the table
    bool isValid = false;
  };
  Window window;
  std::int64_t windowSize = 0;
  std::int64_t seekRows = 1;
  int seeksServed = 0;  // seeks the rows of the last seek served
  struct LastSeek {
    ClientTag* pTag = nullptr;
    std::string key;
    std::int64_t record = 0;
  };
  LastSeek lastSeek;

  struct Bulk {
    bool isOn = false;
    int error = 0;           // the failure of a block: nothing more is written
    std::int64_t next = 0;   // the record number of the next row, 0 before a block
    std::int64_t rows = 0;
    std::vector<SqlValue> params;
  };
  Bulk bulk;

  int load(const char* pName);
  bool isMemo(int j) const { return fields[static_cast<std::size_t>(j)].type == 'M'; }
  std::string orderBy(bool isForward) const;
  std::string selectFrom(const std::string& where, bool isForward, std::int64_t rows) const;
  void setEof();
  void clearPending();
  void loadRow(const SqlRow& row);
  int positionOn(const std::vector<SqlRow>& rows);
  int reread();
  int knowKey();
  template <class Body>
  int positioned(Body body);
  int commit();
  // `isReleasing`: the locks held go with the write when it succeeds.
  int writeCurrent(bool isReleasing = false);
  // `version` not empty: the row is written only while it is at that
  // version.
  std::string updateText(const std::vector<int>& memos, std::vector<SqlValue>& params,
                         const std::string& returning, const std::string& version = std::string()) const;
  bool canHoldWrite() const;
  int holdWrite();
  // The writes held for the table (see HeldWrites) go before a statement
  // that reads or writes it, or reads the record.
  int sendHeld();
  int sendHeldFor(std::int64_t record);
  std::string releaseLocks(std::vector<SqlValue>& params, const std::string& after) const;
  void forgetLocks();
  int unlockInBlock();
  std::int64_t recordKey(std::int64_t record) const { return lockBase | record; }
  int tryLock(std::int64_t key);
  static const char* const lockInTable;
  bool isLockingInBlock() const;
  std::string lockText(bool isInBlock) const;
  std::vector<SqlValue> lockParameters(std::int64_t key, bool isInBlock) const;
  int tryLockInTable(std::int64_t key, bool isInBlock);
  // A record lock, with the row's version read under it.
  int tryLockRecord(std::int64_t record, bool isInBlock, std::string& version);
  int keepFailedBase(int rc);
  int refuseStaleChange();
  int step(long count);
  int afterCurrent(bool isForward, std::string& where, std::vector<SqlValue>& params);
  void dropWindow();
  std::string windowKey() const;
  bool isOnWindow() const;
  void anchorWindow(const std::string& key);
  int fetchWindow(std::int64_t atLeast);
  int walkForward(std::int64_t count);
  int seekOn(const char* pText, bool isServerAllowed);
  int seekInWindow(ClientTag* pTag, const std::string& key, bool isNumber);
  int seekFetchedRow(ClientTag* pTag, const std::string& key);
  SqlRow currentRow(const std::string& key) const;
  void keepAppended(const std::string& key);
  int seekWindow(const std::string& where, const std::string& key, bool isPastWindow);
  int lockAndReread(long record, bool isInBlock);
  std::string columnList() const;
  std::string valuesOf(std::vector<SqlValue>& params) const;
  int bulkAppend();
  void keepHeldRow();
  int startBlock();
  int flushBulk();
  int endBulk();
  int packRows();
};

// After a call answered connectionLost: 0 once connected again with the
// tables' locks taken again (lostLocks: those another workstation took
// meanwhile), 1 when the connection was not lost, else connectionLost.
int reconnectTables(OdbcSession& session, const std::vector<ServerTable*>& tables, long& lostLocks);

}  // namespace xclient
