// KVOR6630.DLL: the engine's functions in client/server mode, over a
// PostgreSQL server reached through ODBC. Entries take no engine block (the
// library keeps its own settings) and answer the local engine's results and
// codes. No exception leaves the library.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/ClientSession.h"
#include "platform/xbase-client/ConnectResult.h"
#include "platform/xbase-client/OdbcSession.h"
#include "platform/xbase-client/ServerConnection.h"
#include "platform/xbase-client/ServerTable.h"

using xclient::ClientField;
using xclient::ClientTag;
using xclient::ServerTable;

namespace {

// State that the entries share for the whole process. errorCode keeps the last failure noted until
// kvoc4setErrorCode or kvocode4initLow replaces it; a success does not clear it. With errFieldName
// at 0, an unknown field name is not noted as an error.
struct Settings {
  int errorCode = 0;
  int errFieldName = 1;
  unsigned char readLock = 0;
};

Settings settings;
// Declared before tables, so at unload the tables are destroyed first, while the session they were
// opened on still exists.
xclient::OdbcSession session;
// The warning of the last connect: a server on another machine reached
// without encryption.
std::string securityNote;
// Owns each open table. The pointers handed to callers stay valid when the vector grows, because
// the tables themselves are on the heap; they end with kvod4close or kvocode4initUndo.
std::vector<std::unique_ptr<ServerTable>> tables;

// Runs the body of an entry and turns any exception into the given failure value, since a C caller
// cannot catch one. R comes from the failure value, so the body's result is converted to that
// type.
template <class R, class Body>
R safely(R failure, Body body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// The same for entries without a result: an exception ends the call and the caller is not told.
template <class Body>
void safelyDo(Body body) {
  try {
    body();
  } catch (...) {
  }
}

// Plain int copies of the codes, so that safely deduces int from them. noMemory answers any
// exception caught in an entry that passes it, not only a failed allocation.
constexpr int noTable = xbase::eParameter;
constexpr int noMemory = xbase::eMemory;

void closeAll() {
  for (auto& t : tables) t->close();
  tables.clear();
}

// Copies the text with its terminating zero and does not know the buffer's size: the caller must
// provide one byte more than the length it was told. A null buffer is left alone.
void copyText(char* pBuffer, const std::string& text) {
  if (pBuffer) std::memcpy(pBuffer, text.c_str(), text.size() + 1);
}

// Asks the server whether this connection is encrypted and which address it
// answered on (none over a local socket).
std::string warningOf(const std::string& connection) {
  std::vector<xclient::SqlRow> rows;
  const int rc = session.run(
      "SELECT COALESCE((SELECT ssl::text FROM pg_stat_ssl WHERE pid = pg_backend_pid()), 'false'), "
      "COALESCE(host(inet_server_addr()), '')",
      {}, &rows);
  // A query that fails or gives no full row counts as no warning, so it does not make the connect
  // fail.
  if (rc != 0 || rows.empty() || rows[0].size() < 2) return std::string();
  const bool encrypted = rows[0][0].text == "true";
  return xclient::unencryptedWarning(xclient::hostOf(connection), rows[0][1].text, encrypted);
}

}  // namespace

// Gives the other parts of the library the same session that the entries here use, so they share
// its connection and its block of writes.
xclient::OdbcSession& xclient::clientSession() { return session; }

#define KVO_CLIENT_EXPORT extern "C" __declspec(dllexport)

// Resets the settings in place. Their address must not change, because open tables were given a
// pointer to readLock.
KVO_CLIENT_EXPORT int kvocode4initLow(const char*, long) {
  settings = Settings{};
  return xbase::rSuccess;
}

// Closes the tables before the connection, as closing them may still need the server. The cast
// makes the lambda answer an int and not the enum.
KVO_CLIENT_EXPORT int kvocode4initUndo() {
  return safely(noMemory, [] {
    closeAll();
    session.disconnect();
    return static_cast<int>(xbase::rSuccess);
  });
}

// Builds the connection text from the server and process names, a null counting as empty, and
// checks it before anything is sent: no text and a text with a password each have their own code.
// Only a refused connect is sorted by the driver's state and message. The result is 0 or a
// negative ConnectResult, which is also kept in errorCode.
KVO_CLIENT_EXPORT int kvocode4connect(const char* pServer, const char* pProcess, const char*, const char*, const char*) {
  return safely(noMemory, [&] {
    const std::string connection = xclient::connectionFor(pServer ? pServer : "", pProcess ? pProcess : "");
    int rc = xclient::connectDone;
    if (connection.empty()) {
      rc = xclient::connectNoText;
    } else if (xclient::holdsPassword(connection)) {
      rc = xclient::connectPassword;
    } else if (session.connect(connection) != 0) {
      rc = xclient::connectFailureOf(session.lastState(), session.lastError());
    } else {
      // Asked only here, because the query needs the connection that has just been made.
      securityNote = warningOf(connection);
    }
    if (rc != xclient::connectDone) settings.errorCode = rc;
    return rc;
  });
}

// The warning of the connection (a server on another machine reached
// without encryption) into the buffer; its length, 0 when there is none.
KVO_CLIENT_EXPORT int kvocode4securityNote(char* pBuffer, int size) {
  return safely(0, [&] {
    if (!pBuffer || size <= 0 || securityNote.empty()) return 0;
    // One byte is kept for the terminating zero: with a size of 10, at most 9 characters are
    // copied and the result is at most 9.
    const std::string text = securityNote.substr(0, static_cast<std::size_t>(size - 1));
    copyText(pBuffer, text);
    return static_cast<int>(text.size());
  });
}

// After a call answered connectionLost: 0 when connected again (the locks
// this workstation held re-taken, those another took meanwhile counted in
// *pLostLocks), 1 when the connection was not lost, else a negative code.
KVO_CLIENT_EXPORT int kvocode4reconnect(long* pLostLocks) {
  return safely(noMemory, [&] {
    // Plain pointers for the call only; the tables stay owned by the list above, and their handles
    // remain the same for the caller.
    std::vector<ServerTable*> open;
    for (auto& t : tables) open.push_back(t.get());
    long lostLocks = 0;
    const int rc = xclient::reconnectTables(session, open, lostLocks);
    if (pLostLocks) *pLostLocks = lostLocks;
    return rc;
  });
}

// A block of writes: until kvocode4endBlock every statement of the
// workstation runs in one transaction on the server.
KVO_CLIENT_EXPORT int kvocode4beginBlock() {
  // Only marks the block as begun; the session starts the transaction with the first statement
  // that goes through its run.
  return safely(noMemory, [] { return session.beginBlock(); });
}

// 0 when the block's writes are on the server; negative when the block was
// lost (a statement or the commit refused, the connection dropped): then
// none of them is kept.
KVO_CLIENT_EXPORT int kvocode4endBlock() {
  return safely(noMemory, [] {
    // The tables come first, while the block is still open, so that whatever they still send
    // belongs to its transaction.
    for (auto& t : tables) t->closeBlock();
    const int rc = session.endBlock();
    if (rc != 0) {
      // On any failure every open table is told, since a lost block takes back the writes of all
      // of them, not just those of the table whose statement failed.
      for (auto& t : tables) t->forgetBlock();
    }
    return rc;
  });
}

// Opens a table on the shared session and answers its handle, or null with the reason in
// errorCode. The table is added to the list only after a successful open, so a failed one leaves
// nothing to close.
KVO_CLIENT_EXPORT ServerTable* kvod4open(const char* pName) {
  return safely<ServerTable*>(nullptr, [&]() -> ServerTable* {
    std::unique_ptr<ServerTable> table;
    const int rc = ServerTable::open(session, pName, &settings.readLock, table);
    if (rc != xbase::rSuccess) {
      settings.errorCode = rc;
      return nullptr;
    }
    tables.push_back(std::move(table));
    return tables.back().get();
  });
}

// Looks the handle up by address before using it, so a pointer that is not in the list is answered
// with eParameter and not followed. The table is removed even when its close fails, and the handle
// must not be used afterwards.
KVO_CLIENT_EXPORT int kvod4close(ServerTable* t) {
  if (!t) return noTable;
  return safely(noMemory, [&] {
    for (auto it = tables.begin(); it != tables.end(); ++it) {
      if (it->get() != t) continue;
      const int rc = t->close();
      tables.erase(it);
      return rc;
    }
    return static_cast<int>(xbase::eParameter);
  });
}

KVO_CLIENT_EXPORT int kvod4append(ServerTable* t) { return t ? safely(noMemory, [&] { return t->append(); }) : noTable; }
// An append in two steps: a blank record is started without the memos of the current one, then
// written. If the start fails, nothing is appended and its code is answered.
KVO_CLIENT_EXPORT int kvod4appendBlank(ServerTable* t) {
  return t ? safely(noMemory, [&] {
    const int rc = t->appendStart(false);
    return rc == xbase::rSuccess ? t->append() : rc;
  })
           : noTable;
}
KVO_CLIENT_EXPORT int kvod4appendStart(ServerTable* t, int useMemo) {
  return t ? safely(noMemory, [&] { return t->appendStart(useMemo != 0); }) : noTable;
}
// Without a table the answers are not deleted, but both at the beginning and at the end, so a loop
// that runs until the end stops at once.
KVO_CLIENT_EXPORT int kvod4deleted(ServerTable* t) { return t && t->isDeleted() ? 1 : 0; }
KVO_CLIENT_EXPORT int kvod4bof(ServerTable* t) { return !t || t->isBof() ? 1 : 0; }
KVO_CLIENT_EXPORT int kvod4eof(ServerTable* t) { return !t || t->isEof() ? 1 : 0; }
KVO_CLIENT_EXPORT int kvod4top(ServerTable* t) { return t ? safely(noMemory, [&] { return t->top(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4bottom(ServerTable* t) { return t ? safely(noMemory, [&] { return t->bottom(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4goEof(ServerTable* t) { return t ? safely(noMemory, [&] { return t->goEof(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4skip(ServerTable* t, long n) { return t ? safely(noMemory, [&] { return t->skip(n); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4seek(ServerTable* t, const char* pKey) {
  return t ? safely(noMemory, [&] { return t->seek(pKey); }) : noTable;
}
// Without a table the number is -1, which no record has.
KVO_CLIENT_EXPORT long kvod4recNo(ServerTable* t) { return t ? t->recordNumber() : -1; }
KVO_CLIENT_EXPORT int kvod4flush(ServerTable* t) { return t ? safely(noMemory, [&] { return t->flush(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4lock(ServerTable* t, long record) {
  return t ? safely(noMemory, [&] { return t->lockRecord(record); }) : noTable;
}
KVO_CLIENT_EXPORT int kvod4lockAppend(ServerTable* t) { return t ? safely(noMemory, [&] { return t->lockAppend(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4unlock(ServerTable* t) { return t ? safely(noMemory, [&] { return t->unlock(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4pack(ServerTable* t) { return t ? safely(noMemory, [&] { return t->pack(); }) : noTable; }
KVO_CLIENT_EXPORT int kvod4memoCompress(ServerTable* t) {
  return t ? safely(noMemory, [&] { return t->memoCompress(); }) : noTable;
}
KVO_CLIENT_EXPORT int kvod4numFields(ServerTable* t) { return t ? t->fieldCount() : 0; }
// Callers count fields from 1, the table from 0: j = 1 asks for field(0).
KVO_CLIENT_EXPORT ClientField* kvod4fieldJ(ServerTable* t, int j) { return t ? t->field(j - 1) : nullptr; }
// Answers the field's number from 1, or -1 when the table has none of that name. The miss is noted
// in errorCode only while errFieldName is not 0, which lets a caller probe for a field without
// leaving an error behind.
KVO_CLIENT_EXPORT int kvod4fieldNumber(ServerTable* t, const char* pName) {
  if (!t) return noTable;
  const int n = t->fieldNumber(pName);
  if (n > 0) return n;
  if (settings.errFieldName) settings.errorCode = xbase::eFieldName;
  return -1;
}
KVO_CLIENT_EXPORT ClientTag* kvod4tag(ServerTable* t, const char* pName) { return t ? t->tag(pName) : nullptr; }
// Starts a walk over the tags at the first one; kvod4tagNext goes on from the tag it is given.
KVO_CLIENT_EXPORT ClientTag* kvod4tagDefault(ServerTable* t) { return t ? t->tagAt(0) : nullptr; }
KVO_CLIENT_EXPORT ClientTag* kvod4tagNext(ServerTable* t, ClientTag* pTag) { return t ? t->nextTag(pTag) : nullptr; }

// A field handle carries its table and its index there, and the field entries go through both. It
// is therefore usable only as long as its table is open.
KVO_CLIENT_EXPORT int kvof4type(ClientField* f) { return f ? f->pTable->fieldInfo(f->index).type : 0; }
KVO_CLIENT_EXPORT int kvof4len(ClientField* f) { return f ? f->pTable->fieldInfo(f->index).width : 0; }
KVO_CLIENT_EXPORT long kvof4long(ClientField* f) { return f ? safely(0L, [&] { return f->pTable->fieldLong(f->index); }) : 0; }
KVO_CLIENT_EXPORT int kvof4true(ClientField* f) { return f && f->pTable->fieldTrue(f->index) ? 1 : 0; }
// A null text is written as an empty one. The same entry serves any field, as the table's
// assignText gets only the index and the text.
KVO_CLIENT_EXPORT int kvof4memoAssign(ClientField* f, const char* pText) {
  if (!f) return noTable;
  return safely(noMemory, [&] { return f->pTable->assignText(f->index, pText ? pText : ""); });
}
// The length leaves out the terminating zero that kvof4name writes as well: a name of 8 characters
// needs a buffer of 9 bytes.
KVO_CLIENT_EXPORT long kvodGetLengthName(ClientField* f) {
  return f ? static_cast<long>(std::strlen(f->pTable->fieldInfo(f->index).name)) : 0;
}
KVO_CLIENT_EXPORT void kvof4name(char* pBuffer, ClientField* f) {
  if (f) copyText(pBuffer, f->pTable->fieldInfo(f->index).name);
}
// The text is read once for its length and kept for the copy that follows.
KVO_CLIENT_EXPORT long kvodGetLengthStr(ClientField* f) {
  // Without a field, or when reading fails, the length is 0.
  if (!f) return 0;
  return safely(0L, [&] {
    f->text = f->pTable->fieldText(f->index);
    return static_cast<long>(f->text.size());
  });
}
// Copies what kvodGetLengthStr kept for this field and does not read the table. That call must
// come first, for the same field and record; otherwise the text of an earlier call is copied.
KVO_CLIENT_EXPORT void kvof4memoStr(char* pBuffer, ClientField* f) {
  if (f) copyText(pBuffer, f->text);
}

KVO_CLIENT_EXPORT int kvoc4getReadLock() { return settings.readLock; }
// Any value but 0 is stored as 1. Tables that are already open see the change too, as they hold a
// pointer to this byte.
KVO_CLIENT_EXPORT void kvoc4setReadLock(int value) { settings.readLock = static_cast<unsigned char>(value != 0); }
// This setting and the others with an empty body are accepted so that the caller can make the same
// calls as with the local engine; they change nothing here.
KVO_CLIENT_EXPORT void kvoc4setAccessMode(int) {}
KVO_CLIENT_EXPORT void kvoc4setAutoOpen(int) {}
KVO_CLIENT_EXPORT void kvoc4setErrFieldName(int value) { settings.errFieldName = value; }
KVO_CLIENT_EXPORT void kvoc4setErrorCode(int value) { settings.errorCode = value; }
KVO_CLIENT_EXPORT void kvoc4setLockAttempts(int) {}
KVO_CLIENT_EXPORT void kvoc4setLockEnforce(int) {}
KVO_CLIENT_EXPORT void kvoc4setSafety(int) {}
KVO_CLIENT_EXPORT void kvoc4sethInst(void*) {}
KVO_CLIENT_EXPORT void kvoc4sethWnd(void*) {}

// The entries from here on return nothing, so a caller cannot learn from them that a change
// failed.
KVO_CLIENT_EXPORT void d4blank(ServerTable* t) {
  if (t) safelyDo([&] { t->blank(); });
}
KVO_CLIENT_EXPORT void d4delete(ServerTable* t) {
  if (t) t->markDeleted();
}
KVO_CLIENT_EXPORT void d4tagSelect(ServerTable* t, ClientTag* pTag) {
  if (t) t->selectTag(pTag);
}
// The character becomes a text of length 1, which the table assigns like any other text.
KVO_CLIENT_EXPORT void f4assignChar(ClientField* f, int c) {
  if (f) safelyDo([&] { f->pTable->assignText(f->index, std::string(1, static_cast<char>(c))); });
}
KVO_CLIENT_EXPORT void f4assignLong(ClientField* f, long value) {
  if (f) safelyDo([&] { f->pTable->assignLong(f->index, value); });
}
