/*
 * Keeps one ODBC connection and runs SQL texts on it, with parameters and results as text. A text
 * is prepared once and its statement kept; rows are fetched 64 at a time where the columns allow
 * it, else one by one. Between beginBlock and endBlock the statements share one transaction, which
 * starts with the first run, and the first failure loses it whole. A connection found gone is
 * dropped at once, and later calls answer connectionLost until reconnect succeeds. Locks handed
 * over during a block are released after its commit.
 */
#include "platform/xbase-client/OdbcSession.h"

#include "platform/xbase-client/HeldWrites.h"

#include <sqlext.h>

#include <algorithm>
#include <cctype>

namespace xclient {

namespace {

// ODBC takes its input texts as non-const pointers although it only reads them. The pointer is
// valid as long as the string is unchanged.
SQLCHAR* sqlText(const std::string& text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// Connection exceptions (class 08) and the server's shutdown states: the
// connection is gone, whatever the statement was.
bool isLostState(const std::string& state) {
  // The search from position 0 matches only a state that starts with 08, such as 08S01.
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

// The driver rolls a failed statement back on its own by a savepoint set
// before every statement of a transaction, a round trip each; a block is
// lost whole at its first failure anyway. A text that names the protocol
// keeps its own.
std::string withTransactionRollback(const std::string& text) {
  // Only the copy is put in lower case for the search; the text itself keeps its case. "DSN=x"
  // becomes "DSN=x;Protocol=7.4-1;", with the semicolon added only where it is missing.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("protocol=") != std::string::npos) return text;
  const bool isClosed = text.empty() || text.back() == ';';
  return text + (isClosed ? "" : ";") + "Protocol=7.4-1;";
}

}  // namespace

OdbcSession::OdbcSession() : pHeld(std::make_unique<HeldWrites>()) {}

OdbcSession::~OdbcSession() { disconnect(); }

// Takes the first diagnostic record only. State and error are cleared first, so without a record
// they are empty and not those of an earlier failure. The handle must still be allocated, which is
// why callers take the diagnostic before they free it.
void OdbcSession::takeDiagnostic(SQLSMALLINT kind, SQLHANDLE handle) {
  SQLCHAR code[6] = {};
  SQLCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  state.clear();
  error.clear();
  if (SQL_SUCCEEDED(SQLGetDiagRec(kind, handle, 1, code, &native, message, sizeof message, &length))) {
    state = reinterpret_cast<const char*>(code);
    error = reinterpret_cast<const char*>(message);
  }
}

// Lets go of any earlier connection, opens a new one and remembers the text for reconnect. On a
// failure before the driver has connected, the handles made so far are freed again and the error
// stays readable.
int OdbcSession::connect(const std::string& text) {
  disconnect();
  connection = text;
  lost = false;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    env = nullptr;
    error = "the ODBC manager is not available";
    return serverFailure;
  }
  // ODBC requires the version to be set before a connection handle is allocated from the
  // environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    dbc = nullptr;
    disconnect();
    return serverFailure;
  }
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  const std::string driverText = withTransactionRollback(connection);
  // SQL_DRIVER_NOPROMPT makes an incomplete text fail instead of opening a dialog of the driver.
  const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, sqlText(driverText), SQL_NTS, out, sizeof out, &outLength,
                                        SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    takeDiagnostic(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = nullptr;
    const std::string why = error;
    disconnect();
    error = why;
    return serverFailure;
  }
  // Texts are the workstation's 8-bit code page on both sides: the server
  // keeps the bytes as they come.
  return run("SELECT set_config('client_encoding', current_setting('server_encoding'), false)");
}

int OdbcSession::reconnect() {
  const std::string text = connection;
  const int rc = connect(text);
  // connect has cleared the mark; it is set again so that later calls go on answering
  // connectionLost and not a plain server failure.
  if (rc != 0) lost = true;
  return rc;
}

// Takes the diagnostic of a failed call; a connection found gone is let go
// of at once, so that later calls fail without waiting on the network.
int OdbcSession::failed(SQLSMALLINT kind, SQLHANDLE handle) {
  takeDiagnostic(kind, handle);
  return dropIfLost();
}

// The driver names most losses only as a general error: it is asked
// whether the connection is dead.
bool OdbcSession::isDead() {
  if (!dbc) return false;
  SQLUINTEGER dead = SQL_CD_FALSE;
  const SQLRETURN rc = SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

// Decides between the two failure codes: serverFailure leaves the connection as it is,
// connectionLost means it has been let go. In the second case all statement handles are freed, so
// a caller must check dbc before touching its own. The lists of locks are emptied because the
// server releases a session's advisory locks when the session ends.
int OdbcSession::dropIfLost() {
  if (!isLostState(state) && !isDead()) return serverFailure;
  const std::string why = error;
  const std::string was = state;
  disconnect();
  lost = true;
  if (inBlock) blockLost = true;
  isBlockOpen = false;
  pHeld->forget();
  heldExclusive.clear();
  heldShared.clear();
  state = was;
  error = why;
  return connectionLost;
}

// Frees the statements, then the connection, then the environment, as each handle belongs to the
// next one. Calling it without a connection does nothing. It leaves the flags of a block alone;
// dropIfLost sets those.
void OdbcSession::disconnect() {
  for (auto& [sql, statement] : statements) SQLFreeHandle(SQL_HANDLE_STMT, statement.st);
  statements.clear();
  if (dbc) {
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = nullptr;
  }
  if (env) {
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    env = nullptr;
  }
}

// Finds the prepared statement by its exact SQL text, so texts that differ only in a value written
// into them are each prepared and kept; values belong in the parameters. Answers null on failure,
// with the diagnostic taken.
OdbcSession::Statement* OdbcSession::statementFor(const std::string& sql) {
  auto found = statements.find(sql);
  if (found != statements.end()) return &found->second;
  SQLHSTMT st = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
    failed(SQL_HANDLE_DBC, dbc);
    return nullptr;
  }
  if (!SQL_SUCCEEDED(SQLPrepare(st, sqlText(sql), SQL_NTS))) {
    // The diagnostic is read before its handle is freed, and the handle is freed before the
    // connection may be dropped, since it is not in the map for disconnect to find.
    takeDiagnostic(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    dropIfLost();
    return nullptr;
  }
  // Stored only once it is prepared, so a text that failed is tried afresh the next time.
  Statement& made = statements[sql];
  made.st = st;
  return &made;
}

namespace {

// Rows per fetch and the widest column that is bound. The buffer of a column takes 64 times its
// size plus 64 bytes: 5376 bytes for a size of 20, 266240 for the limit of 4096.
constexpr SQLULEN blockRows = 64;
constexpr SQLULEN widestBound = 4096;

// Types whose greatest length as text follows from the column's description. Any other type sends
// the whole result to the row by row reading.
bool isBoundedType(SQLSMALLINT type) {
  switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TYPE_DATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// After the statement's first run, when its result's columns are known.
void OdbcSession::describe(Statement& s) {
  // Set first, so the columns are examined once per statement; an early return below leaves it
  // reading row by row for good.
  s.isDescribed = true;
  SQLSMALLINT columns = 0;
  SQLNumResultCols(s.st, &columns);
  // A statement without a result has nothing to bind.
  if (columns <= 0) return;
  std::vector<SQLLEN> widths;
  for (SQLSMALLINT c = 1; c <= columns; ++c) {
    SQLSMALLINT type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(s.st, static_cast<SQLUSMALLINT>(c), nullptr, 0, nullptr, &type, &size, &digits,
                                      &nullable)) ||
        !isBoundedType(type) || size == 0 || size > widestBound) {
      return;
    }
    // A driver set to give text as varchar gives it a width it may exceed.
    char typeName[64] = {};
    SQLSMALLINT nameLength = 0;
    SQLColAttribute(s.st, static_cast<SQLUSMALLINT>(c), SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &nameLength,
                    nullptr);
    // One such column is enough to keep the whole result from being bound.
    if (std::string(typeName) == "text" || std::string(typeName) == "unknown") return;
    // Room for a number's sign, point and exponent besides its digits.
    widths.push_back(static_cast<SQLLEN>(size) + 64);
  }
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(s.st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
      !SQL_SUCCEEDED(SQLSetStmtAttr(s.st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0))) {
    return;
  }
  s.widths = widths;
  s.buffers.resize(widths.size());
  s.lengths.resize(widths.size());
  s.status.assign(blockRows, 0);
  // The driver keeps these addresses and those of the buffers bound below and writes to them at
  // each fetch. From here on the statement must not be moved and its vectors must not be resized.
  SQLSetStmtAttr(s.st, SQL_ATTR_ROWS_FETCHED_PTR, &s.fetched, 0);
  SQLSetStmtAttr(s.st, SQL_ATTR_ROW_STATUS_PTR, s.status.data(), 0);
  for (std::size_t c = 0; c < widths.size(); ++c) {
    s.buffers[c].assign(blockRows * static_cast<std::size_t>(widths[c]), '\0');
    s.lengths[c].assign(blockRows, 0);
    if (!SQL_SUCCEEDED(SQLBindCol(s.st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, s.buffers[c].data(), widths[c],
                                  s.lengths[c].data()))) {
      // Columns bound before the failure are released again, because SQLGetData is not generally
      // allowed on a bound column.
      readRowByRow(s);
      return;
    }
  }
  s.isBlock = true;
}

// Undoes what describe has set: columns unbound, one row per fetch, and no more pointers to the
// status array and the row count.
void OdbcSession::readRowByRow(Statement& s) {
  SQLFreeStmt(s.st, SQL_UNBIND);
  SQLSetStmtAttr(s.st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
  SQLSetStmtAttr(s.st, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(s.st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  s.isBlock = false;
}

int OdbcSession::fetchBlocks(Statement& s, std::vector<SqlRow>& rows) {
  for (;;) {
    // The last block is usually partly filled, and only the first s.fetched rows of the buffers
    // are from this fetch. With 100 rows the fetches give 64 and 36, and the third finds no data.
    s.fetched = 0;
    const SQLRETURN fetched = SQLFetch(s.st);
    if (fetched == SQL_NO_DATA) return 0;
    if (!SQL_SUCCEEDED(fetched)) return failed(SQL_HANDLE_STMT, s.st);
    for (SQLULEN i = 0; i < s.fetched; ++i) {
      if (s.status[i] != SQL_ROW_SUCCESS && s.status[i] != SQL_ROW_SUCCESS_WITH_INFO) continue;
      SqlRow row(s.widths.size());
      for (std::size_t c = 0; c < s.widths.size(); ++c) {
        const SQLLEN length = s.lengths[c][i];
        if (length == SQL_NULL_DATA) {
          row[c].isNull = true;
          continue;
        }
        // The driver needs a byte for the terminating zero, so a width of 84 holds at most 83
        // characters. A longer value was cut, and a negative length here means that it is unknown;
        // either way the read fails rather than hand on a shortened text.
        if (length < 0 || length >= s.widths[c]) {
          // Read row by row from the next run on.
          readRowByRow(s);
          error = "a value of the server is longer than its column";
          return serverFailure;
        }
        // Bound by column, the values of one column lie next to each other at steps of its width:
        // row i starts at i times the width.
        row[c].text.assign(s.buffers[c].data() + i * static_cast<std::size_t>(s.widths[c]),
                           static_cast<std::size_t>(length));
      }
      rows.push_back(std::move(row));
    }
  }
}

// Appends the rows of an executed statement to the list, choosing the way to read them on its
// first run. The loop below copes with values of any length by asking for them in parts.
int OdbcSession::fetch(Statement& s, std::vector<SqlRow>& rows) {
  if (!s.isDescribed) describe(s);
  if (s.isBlock) return fetchBlocks(s, rows);
  SQLHSTMT st = s.st;
  SQLSMALLINT columns = 0;
  SQLNumResultCols(st, &columns);
  std::vector<char> part(4096);
  while (columns > 0) {
    const SQLRETURN fetched = SQLFetch(st);
    if (fetched == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(fetched)) return failed(SQL_HANDLE_STMT, st);
    SqlRow row(static_cast<std::size_t>(columns));
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      SqlValue& value = row[static_cast<std::size_t>(c - 1)];
      for (;;) {
        SQLLEN length = 0;
        const SQLRETURN got = SQLGetData(st, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, part.data(),
                                         static_cast<SQLLEN>(part.size()), &length);
        if (got == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(got)) return failed(SQL_HANDLE_STMT, st);
        if (length == SQL_NULL_DATA) {
          value.isNull = true;
          break;
        }
        // Each part ends with a zero, so 4095 of the 4096 bytes are text. The length reported is
        // what was left before the call: a value of 10000 bytes reports 10000, 5905 and 1810, and
        // only the last fits whole.
        const std::size_t room = part.size() - 1;
        const bool isWhole = length != SQL_NO_TOTAL && static_cast<std::size_t>(length) <= room;
        value.text.append(part.data(), isWhole ? static_cast<std::size_t>(length) : room);
        if (isWhole) break;
      }
    }
    rows.push_back(std::move(row));
  }
  return 0;
}

// Runs a statement as part of the block, if one is begun, and starts its transaction where needed.
// Rows are appended to pRows and the number of changed rows goes to pChanged; either may be null.
int OdbcSession::run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows,
                     long* pChanged) {
  if (const int rc = openBlock(); rc != 0) return rc;
  return execute(sql, params, pRows, pChanged);
}

// Differs from run in that it does not start the transaction of a block. Before the block's first
// run such a read stands alone; after it, it belongs to the transaction like the rest.
int OdbcSession::read(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows) {
  return execute(sql, params, pRows, nullptr);
}

int OdbcSession::openBlock() {
  // Nothing to do outside a block, in a lost one, or when the transaction is already started.
  // Without a connection execute answers the failure.
  if (!inBlock || blockLost || isBlockOpen || !dbc) return 0;
  const SQLRETURN rc =
      SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(rc)) {
    const int code = failed(SQL_HANDLE_DBC, dbc);
    loseBlock();
    return code;
  }
  isBlockOpen = true;
  return 0;
}

// Prepares or finds the statement, binds the values, runs it and reads its rows. Any failure from
// there on also loses the block, if one is open. The cursor is closed at the end so that the kept
// statement can be run again.
int OdbcSession::execute(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows,
                         long* pChanged) {
  if (!dbc) {
    error = "not connected to the server";
    return lost ? connectionLost : serverFailure;
  }
  Statement* pStatement = statementFor(sql);
  if (!pStatement) {
    loseBlock();
    return lost ? connectionLost : serverFailure;
  }
  SQLHSTMT st = pStatement->st;
  SQLFreeStmt(st, SQL_RESET_PARAMS);
  // Sized before the binding: the driver keeps the addresses of the lengths and of the texts until
  // SQLExecute, so neither may move in between.
  std::vector<SQLLEN> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const SqlValue& p = params[i];
    lengths[i] = p.isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(p.text.size());
    // An empty text is bound with size 1, since drivers may refuse a column size of 0; its real
    // length of 0 goes through lengths.
    const SQLULEN size = p.text.empty() ? 1 : p.text.size();
    SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                     size > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0, const_cast<char*>(p.text.data()),
                     static_cast<SQLLEN>(p.text.size()), &lengths[i]);
  }
  const SQLRETURN rc = SQLExecute(st);
  // SQL_NO_DATA is the answer to an UPDATE or DELETE that found no row, and not a failure.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    const int code = failed(SQL_HANDLE_STMT, st);
    // failed may have dropped the connection and freed this statement with it; dbc is then null
    // and st must not be used.
    if (dbc) SQLFreeStmt(st, SQL_CLOSE);
    loseBlock();
    return code;
  }
  if (pChanged) {
    SQLLEN count = 0;
    SQLRowCount(st, &count);
    *pChanged = static_cast<long>(count);
  }
  // A searched write that changed nothing has no result to fetch.
  int result = 0;
  if (pRows && rc != SQL_NO_DATA) result = fetch(*pStatement, *pRows);
  if (dbc) SQLFreeStmt(st, SQL_CLOSE);
  if (result != 0) loseBlock();
  return result;
}

// Starts a transaction for a caller that wants one of its own. Within a block it joins the block's
// instead: begin and commit then do nothing but report whether the block is still good, and
// rollback loses the whole block.
int OdbcSession::begin() {
  if (inBlock) return blockLost ? xclient::blockLost : 0;
  if (!dbc) return lost ? connectionLost : serverFailure;
  const SQLRETURN rc =
      SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  if (SQL_SUCCEEDED(rc)) return 0;
  return failed(SQL_HANDLE_DBC, dbc);
}

int OdbcSession::commit() {
  if (inBlock) return blockLost ? xclient::blockLost : 0;
  if (!dbc) return lost ? connectionLost : serverFailure;
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
  // When the commit fails but the connection stands, autocommit is still off; the caller has to
  // roll back to turn it on again, as endBlock does.
  if (!SQL_SUCCEEDED(rc)) return failed(SQL_HANDLE_DBC, dbc);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  return 0;
}

void OdbcSession::rollback() {
  if (inBlock) {
    loseBlock();
    return;
  }
  endTransaction(SQL_ROLLBACK);
}

// Ends the transaction and returns to autocommit, so that the next statement stands alone again.
// Results are not checked, as the callers already have a failure to report.
void OdbcSession::endTransaction(SQLSMALLINT completion) {
  if (!dbc) return;
  SQLEndTran(SQL_HANDLE_DBC, dbc, completion);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

// Gives the block up: held writes are dropped and the transaction, if started, is rolled back. It
// does nothing outside a block or the second time. inBlock stays set, so the caller still has to
// call endBlock, which then answers blockLost.
void OdbcSession::loseBlock() {
  if (!inBlock || blockLost) return;
  blockLost = true;
  pHeld->forget();
  const std::string was = state, why = error;
  if (isBlockOpen) endTransaction(SQL_ROLLBACK);
  isBlockOpen = false;
  state = was;
  error = why;
}

// Blocks are not counted: a second call within a block joins it, and the first endBlock ends it
// for both.
int OdbcSession::beginBlock() {
  if (inBlock) return blockLost ? xclient::blockLost : 0;
  if (!dbc) return lost ? connectionLost : serverFailure;
  inBlock = true;
  blockLost = false;
  isBlockOpen = false;
  return 0;
}

int OdbcSession::endBlock() {
  if (!inBlock) return 0;
  // The result is not needed, since a failed statement marks the block lost, and that is read
  // next.
  if (!blockLost) pHeld->sendAll(*this);
  pHeld->forget();
  int rc = blockLost ? xclient::blockLost : 0;
  // Read after sendAll, because a block whose writes were all held starts its transaction only
  // there.
  const bool wasOpen = isBlockOpen;
  // The flags must be cleared before the commit: while inBlock is set, commit returns without
  // doing anything. They also keep the unlocking below from opening a new block.
  inBlock = false;
  blockLost = false;
  isBlockOpen = false;
  if (rc == 0 && wasOpen) {
    rc = commit();
    if (rc == serverFailure) endTransaction(SQL_ROLLBACK);
  }
  // Released only after the commit, so that another workstation that gets a lock finds the rows
  // already written. After a lost block they are released as well.
  releaseHeld();
  return rc;
}

void OdbcSession::releaseAfterBlock(std::int64_t key, bool isShared) {
  (isShared ? heldShared : heldExclusive).push_back(key);
}

// Gives a lock handed over earlier in the block back to a caller that needs it again, without
// asking the server, which still holds it. Both keys must be listed, else nothing is changed. One
// entry of each is removed, so endBlock does not release them.
bool OdbcSession::takeBack(std::int64_t key, std::int64_t sharedKey) {
  const auto held = std::find(heldExclusive.begin(), heldExclusive.end(), key);
  const auto shared = std::find(heldShared.begin(), heldShared.end(), sharedKey);
  if (held == heldExclusive.end() || shared == heldShared.end()) return false;
  heldExclusive.erase(held);
  heldShared.erase(shared);
  return true;
}

// A lock taken more than once is held as often: each hand-over gives one back.
void OdbcSession::releaseHeld() {
  auto list = [](const std::vector<std::int64_t>& keys) {
    std::string text = "{";
    // Builds a PostgreSQL array text: the keys 5 and 9 give "{5,9}", and an empty list gives "{}",
    // for which unnest yields no rows.
    for (const std::int64_t k : keys) text += (text.size() > 1 ? "," : "") + std::to_string(k);
    return SqlValue{text + "}", false};
  };
  if (dbc && (!heldExclusive.empty() || !heldShared.empty())) {
    run("SELECT (SELECT count(pg_advisory_unlock(k)) FROM unnest(CAST(? AS bigint[])) AS k) + "
        "(SELECT count(pg_advisory_unlock_shared(k)) FROM unnest(CAST(? AS bigint[])) AS k)",
        {list(heldExclusive), list(heldShared)});
  }
  // Emptied whatever the outcome, so that no key is released a second time after a later block.
  heldExclusive.clear();
  heldShared.clear();
}

}  // namespace xclient
