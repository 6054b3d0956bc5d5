#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/String.h"
#include "framework/data/EngineEntries.h"

// Binding of the database engine, loaded by name at run time: the local
// engine library (each workstation opens the table files itself) or, in
// client/server mode, the client library that reaches the database server.
// Every engine function has one call form here that answers the engine's
// result in either mode.
class KVO_API CodeBase {
 public:
  // Engine result codes.
  enum Code {
    codeSuccess = 0,
    codeAfter = 2,
    codeEof = 3,
    codeBof = 4,
    codeUnique = 20,
    codeLocked = 50,
    // A negative code: the engine found the file damaged (a memo that
    // cannot be read, an index it may not trust).
    codeDamaged = -40,
    // Client/server mode: the connection to the server is gone.
    codeServerLost = -110,
    // Client/server mode: a lock or write refused since the block of
    // writes it belongs to was lost.
    codeBlockLost = -120,
    // Client/server mode: a pending write refused since its record's lock
    // was lost with the connection and another workstation locked or wrote
    // the row meanwhile.
    codeChanged = -130,
  };

  // Loads, starts and sets up the engine; failures are shown here and set
  // Qel::cbOpenFailure.
  static void initializeCodeBase();
  // 1 when the library of the mode is loaded and every function is bound.
  static int loadCodeBase();
  static void freeCodeBase();
  // Stops the engine and unloads it.
  static void shutDown();
  // Before each table open: the engine's window and a cleared error code.
  static void setEngineWindow();
  static void setReadLock(int on);
  static int readLock();
  static void setErrFieldName(int on);
  // The engine's error code of the last failure (local mode), 0 when unknown.
  static int errorCode();
  static void clearErrorCode();
  static int isLoaded();
  static int isClient();

  static int code4initLow(const char* protocol, long version);
  static int code4initUndo();
  static int code4connect(const char* serverId, const char* processId, const char* protocol);
  // Client/server mode, after a call answered codeServerLost: 0 when
  // connected again (lostLocks: the locks held that another workstation
  // took meanwhile), 1 when the connection was not lost, else negative.
  static int code4reconnect(long& lostLocks);
  // Client/server mode: a block of writes, one transaction on the server
  // (DataBase::beginBlock). The end answers 0 when the block's writes are
  // on the server, else a negative code and none of them is kept. Locally
  // both answer 0.
  static int code4beginBlock();
  static int code4endBlock();
  static EngineTable* d4open(const char* name);
  static int d4close(EngineTable* t);
  static int d4append(EngineTable* t);
  static int d4appendStart(EngineTable* t, int useMemo);
  static void d4blank(EngineTable* t);
  static int d4bof(EngineTable* t);
  static int d4bottom(EngineTable* t);
  static void d4delete(EngineTable* t);
  static int d4deleted(EngineTable* t);
  static int d4eof(EngineTable* t);
  static EngineField* d4fieldJ(EngineTable* t, int j);
  static int d4fieldNumber(EngineTable* t, const char* name);
  static int d4flush(EngineTable* t);
  static int d4goEof(EngineTable* t);
  static int d4lock(EngineTable* t, long record);
  static int d4lockAppend(EngineTable* t);
  static int d4memoCompress(EngineTable* t);
  static int d4numFields(EngineTable* t);
  static int d4pack(EngineTable* t);
  static long d4recNo(EngineTable* t);
  static int d4seek(EngineTable* t, const char* key);
  static int d4skip(EngineTable* t, long count);
  static EngineTag* d4tag(EngineTable* t, const char* name);
  static EngineTag* d4tagDefault(EngineTable* t);
  static EngineTag* d4tagNext(EngineTable* t, EngineTag* tag);
  static void d4tagSelect(EngineTable* t, EngineTag* tag);
  static int d4top(EngineTable* t);
  static int d4unlock(EngineTable* t);
  static void f4assignChar(EngineField* f, int c);
  static void f4assignLong(EngineField* f, long value);
  static int f4len(EngineField* f);
  static long f4long(EngineField* f);
  static int f4memoAssign(EngineField* f, const char* text);
  static String f4memoStr(EngineField* f);
  static String f4name(EngineField* f);
  static int f4true(EngineField* f);
  static int f4type(EngineField* f);

  static constexpr const char* kLocalLibrary = "KVOR2630.DLL";
  static constexpr const char* kClientLibrary = "KVOR6630.DLL";
  static constexpr const char* kProtocol = "KVOR7630.DLL";
  static constexpr long kVersion = 6300;

  static HMODULE hLocal;
  static HMODULE hClient;
};
