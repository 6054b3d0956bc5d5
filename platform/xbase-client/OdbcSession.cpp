#include "platform/xbase-client/OdbcSession.h"

#include <sqlext.h>

namespace xclient {

namespace {

SQLCHAR* sqlText(const std::string& text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// Connection exceptions (class 08) and the server's shutdown states: the
// connection is gone, whatever the statement was.
bool isLostState(const std::string& state) {
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

}  // namespace

OdbcSession::~OdbcSession() { disconnect(); }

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

int OdbcSession::connect(const std::string& text) {
  disconnect();
  connection = text;
  lost = false;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    env = nullptr;
    error = "the ODBC manager is not available";
    return serverFailure;
  }
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    dbc = nullptr;
    disconnect();
    return serverFailure;
  }
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, sqlText(connection), SQL_NTS, out, sizeof out, &outLength,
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

int OdbcSession::dropIfLost() {
  if (!isLostState(state) && !isDead()) return serverFailure;
  const std::string why = error;
  const std::string was = state;
  disconnect();
  lost = true;
  state = was;
  error = why;
  return connectionLost;
}

void OdbcSession::disconnect() {
  for (auto& [sql, st] : statements) SQLFreeHandle(SQL_HANDLE_STMT, st);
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

SQLHSTMT OdbcSession::statementFor(const std::string& sql) {
  auto found = statements.find(sql);
  if (found != statements.end()) return found->second;
  SQLHSTMT st = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
    failed(SQL_HANDLE_DBC, dbc);
    return nullptr;
  }
  if (!SQL_SUCCEEDED(SQLPrepare(st, sqlText(sql), SQL_NTS))) {
    takeDiagnostic(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    dropIfLost();
    return nullptr;
  }
  statements.emplace(sql, st);
  return st;
}

int OdbcSession::fetch(SQLHSTMT st, std::vector<SqlRow>& rows) {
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

int OdbcSession::run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* pRows,
                     long* pChanged) {
  if (!dbc) {
    error = "not connected to the server";
    return lost ? connectionLost : serverFailure;
  }
  SQLHSTMT st = statementFor(sql);
  if (!st) return lost ? connectionLost : serverFailure;
  SQLFreeStmt(st, SQL_RESET_PARAMS);
  std::vector<SQLLEN> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const SqlValue& p = params[i];
    lengths[i] = p.isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(p.text.size());
    const SQLULEN size = p.text.empty() ? 1 : p.text.size();
    SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                     size > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0, const_cast<char*>(p.text.data()),
                     static_cast<SQLLEN>(p.text.size()), &lengths[i]);
  }
  const SQLRETURN rc = SQLExecute(st);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    const int code = failed(SQL_HANDLE_STMT, st);
    if (dbc) SQLFreeStmt(st, SQL_CLOSE);
    return code;
  }
  if (pChanged) {
    SQLLEN count = 0;
    SQLRowCount(st, &count);
    *pChanged = static_cast<long>(count);
  }
  // A searched write that changed nothing has no result to fetch.
  int result = 0;
  if (pRows && rc != SQL_NO_DATA) result = fetch(st, *pRows);
  if (dbc) SQLFreeStmt(st, SQL_CLOSE);
  return result;
}

int OdbcSession::begin() {
  if (!dbc) return lost ? connectionLost : serverFailure;
  const SQLRETURN rc =
      SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  if (SQL_SUCCEEDED(rc)) return 0;
  return failed(SQL_HANDLE_DBC, dbc);
}

int OdbcSession::commit() {
  if (!dbc) return lost ? connectionLost : serverFailure;
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
  if (!SQL_SUCCEEDED(rc)) return failed(SQL_HANDLE_DBC, dbc);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  return 0;
}

void OdbcSession::rollback() {
  if (!dbc) return;
  SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

}  // namespace xclient
