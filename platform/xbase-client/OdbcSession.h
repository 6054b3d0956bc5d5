#pragma once

#include <windows.h>

#include <sql.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One connection to the database server through the system's ODBC manager
// (under Wine: odbc32 forwarding to the host's unixODBC). Statements are
// prepared once per text and run again with new parameters; every value
// travels as 8-bit text, byte for byte.
namespace xclient {

struct SqlValue {
  std::string text;
  bool isNull = false;
};

using SqlRow = std::vector<SqlValue>;

class HeldWrites;

class OdbcSession {
 public:
  OdbcSession();
  ~OdbcSession();
  OdbcSession(const OdbcSession&) = delete;
  OdbcSession& operator=(const OdbcSession&) = delete;

  // 0, or a negative code with the driver's message in lastError().
  int connect(const std::string& connection);
  // Connects again with the text of the last connect.
  int reconnect();
  void disconnect();
  bool isConnected() const { return dbc != nullptr; }
  // True once a call found the connection gone (the server restarted or
  // the network dropped it): every call answers connectionLost until a
  // reconnect succeeds.
  bool isLost() const { return lost; }

  // Runs `sql` with its ? parameters. Rows go to pRows when given; the
  // count of rows changed to pChanged. 0, or a negative code.
  int run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows = nullptr,
          long* pChanged = nullptr);
  int run(const std::string& sql) { return run(sql, {}); }
  // The same for a statement that only reads: within a block it does not
  // start the block's transaction, so a block that only reads costs no
  // begin and commit.
  int read(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows);

  // Several statements in one transaction: begin, then commit or roll back.
  // Within a block they join the block's transaction.
  int begin();
  int commit();
  void rollback();

  // A block: every statement until endBlock runs in one transaction, which
  // starts with the block's first statement that is no read. A
  // statement that fails in it, a rollback or a lost connection rolls the
  // whole block back at once, so that reads go on; the block is then lost,
  // writes are to be refused until it ends, and endBlock answers so.
  int beginBlock();
  // 0 when every write of the block is on the server; else blockLost,
  // connectionLost or serverFailure, and nothing of the block is kept.
  // Either way the locks handed over meanwhile are given back after it.
  int endBlock();
  bool isInBlock() const { return inBlock; }
  bool isBlockLost() const { return inBlock && blockLost; }
  // The block fails: rolled back at once, and lost.
  void loseBlock();
  // The writes of rows held back for the block (see HeldWrites).
  HeldWrites& heldWrites() { return *pHeld; }
  // Advisory locks given up while a block runs: they are held until the
  // block has ended, so that no other workstation reads a row the block
  // wrote before it is committed.
  void releaseAfterBlock(std::int64_t key, bool isShared);
  // Takes a lock handed over back, with one hold of its shared lock: true
  // when it was among them (then it is still held).
  bool takeBack(std::int64_t key, std::int64_t sharedKey);

  const std::string& lastState() const { return state; }
  const std::string& lastError() const { return error; }

 private:
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  std::string connection;
  bool lost = false;
  bool inBlock = false;
  bool blockLost = false;
  bool isBlockOpen = false;  // the block's transaction has started
  std::vector<std::int64_t> heldExclusive;
  std::vector<std::int64_t> heldShared;
  std::unique_ptr<HeldWrites> pHeld;
  // A prepared statement. Where every column of its result has a bounded
  // width, the columns are bound and rows fetched a block at a time: each
  // call into the ODBC manager costs more than the copying of a row.
  struct Statement {
    SQLHSTMT st = nullptr;
    bool isDescribed = false;
    bool isBlock = false;
    std::vector<SQLLEN> widths;
    std::vector<std::vector<char>> buffers;  // per column, a block of rows
    std::vector<std::vector<SQLLEN>> lengths;
    std::vector<SQLUSMALLINT> status;
    SQLULEN fetched = 0;
  };
  std::map<std::string, Statement> statements;
  std::string state;
  std::string error;

  void takeDiagnostic(SQLSMALLINT kind, SQLHANDLE handle);
  int execute(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows,
              long* pChanged);
  int openBlock();
  Statement* statementFor(const std::string& sql);
  void describe(Statement& s);
  void readRowByRow(Statement& s);
  int fetch(Statement& s, std::vector<SqlRow>& rows);
  int fetchBlocks(Statement& s, std::vector<SqlRow>& rows);
  int failed(SQLSMALLINT kind, SQLHANDLE handle);
  int dropIfLost();
  bool isDead();
  void endTransaction(SQLSMALLINT completion);
  void releaseHeld();
};

// Result codes of a failed server call: the server refused it, or the
// connection to the server is gone.
constexpr int serverFailure = -100;
constexpr int connectionLost = -110;
// A write refused since the block it belongs to was lost.
constexpr int blockLost = -120;
// A pending change refused: its record's lock was lost with the connection
// and the row is no longer as this workstation read it (another one locked
// or wrote it meanwhile).
constexpr int recordChanged = -130;

}  // namespace xclient
