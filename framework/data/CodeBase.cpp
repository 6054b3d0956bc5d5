/*
 * Loads one of two database engine libraries at run time and forwards the d4, f4 and code4 calls
 * to it. Qel::cbVersion picks the client or the local library; initializeCodeBase loads it,
 * resolves its exports into the shared procs table, initialises the engine and, for a client,
 * connects. The wrappers look their entry up in that table and answer a fixed fallback when it is
 * null. Some entries have different signatures in the two libraries, so cbVersion must not change
 * between loading and shutDown. Local settings live in a block, while the client library takes its
 * settings through setter functions.
 */
#include "framework/data/CodeBase.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "framework/core/Qel.h"
#include "framework/data/DataText.h"
#include "framework/data/EngineBlock.h"
#include "framework/data/Question.h"
#include "platform/xbase-client/ConnectResult.h"

HMODULE CodeBase::hLocal = nullptr;
HMODULE CodeBase::hClient = nullptr;

namespace {

// The engine functions in the order of their names in the string table:
// the local name of entry e is framework string 509 + e.
enum Entry : int {
  // The order fixes the string numbers: eAppend is 509 and eUnlock, entry 54, is 563. A name
  // inserted or moved here shifts the ids computed below as well as the index into procs.
  eAppend, eAppendBlank, eAppendStart, eMemoAssign, eAssignChar, eAssignLong, eBof, eBottom,
  eBlank, eClose, eDelete, eDeleted, eEof, eFieldJ, eFieldNumber, eFlush, eGoEof, eInitUndo,
  eInitLow, eLen, eLock, eLockAppend, eLong, eMemoCompress, eName, eConnect, eNumFields,
  eGetLengthName, eGetLengthStr, eGetReadLock, eSetReadLock, eSetAccessMode, eSetAutoOpen,
  eSetErrFieldName, eSetErrorCode, eSetLockAttempts, eSetLockEnforce, eSetSafety, eSethInst,
  eSethWnd, eSetLog, eOpen, ePack, eRecNo, eSeek, eSkip, eMemoStr, eTag, eTagDefault, eTagNext,
  eTagSelect, eTop, eTrue, eType, eUnlock, eCount
};

constexpr int kFirstLocalName = 509;
constexpr int kReconnectName = 619;
constexpr int kBeginBlockName = 620;
constexpr int kEndBlockName = 621;
constexpr int kSecurityNoteName = 622;

int localNameId(int e) { return kFirstLocalName + e; }

// The client names follow the local ones; the log setting's name stands
// apart, since the loader does not require it, as does the reconnect's.
int clientNameId(int e) {
  // Worked through: eSethWnd, 39, gives 603; eOpen, 41, gives 604; eTagSelect, 50, gives 613;
  // eTop, 51, gives 615.
  if (e < eSetLog) return 564 + e;
  if (e == eSetLog) return 614;
  if (e <= eTagSelect) return 604 + (e - eOpen);
  return 615 + (e - eTop);
}

// Entries a local library must export, in binding order.
constexpr int kLocalBound[] = {
    eAppend, eAppendBlank, eAppendStart, eMemoAssign, eAssignChar, eAssignLong, eBof, eBottom,
    eBlank, eClose, eDelete, eDeleted, eEof, eFieldJ, eFieldNumber, eFlush, eGoEof, eInitUndo,
    eInitLow, eLen, eLock, eLockAppend, eLong, eMemoCompress, eName, eNumFields, eOpen, ePack,
    eRecNo, eSeek, eSkip, eMemoStr, eTag, eTagDefault, eTagNext, eTagSelect, eTop, eTrue, eType,
    eUnlock};

// Client name ids a client library must export, in binding order.
constexpr int kClientBoundIds[] = {
    564, 565, 566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578, 579, 580, 581,
    582, 583, 584, 585, 586, 587, 588, 589, 590, 591, 592, 593, 594, 595, 597, 596, 598, 599,
    600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 615, 616, 612, 613, 617, 618};

// Indexed by Entry. A slot stays null when the loaded library is not asked for that name, as with
// eConnect in local mode.
FARPROC procs[eCount] = {};
// The optional exports stay outside the table; null means that the client library lacks the name
// or that no client library is bound.
FARPROC procSetLog = nullptr;
FARPROC procSecurityNote = nullptr;
FARPROC procReconnect = nullptr;
FARPROC procBeginBlock = nullptr;
FARPROC procEndBlock = nullptr;
EngineBlock block{};
// Null until initializeCodeBase runs, then points at block from there on, even after shutDown.
EngineBlock* pBlock = nullptr;

// Reverses clientNameId by trying each entry. The ids in kClientBoundIds all have one, so
// bindClient never indexes with -1; an id added there must keep to that.
int entryOfClientId(int id) {
  for (int e = 0; e < eCount; ++e) {
    if (clientNameId(e) == id) return e;
  }
  return -1;
}

template <class Fn>
Fn entry(int e) {
  // Nothing checks Fn against the real export, so each caller must name the signature of the
  // library that is loaded.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(procs[e]));
}

// Calls entry e as Fn, or answers fallback when it is not bound.
template <class Fn, class R, class... A>
R invoke(int e, R fallback, A... args) {
  const Fn f = entry<Fn>(e);
  return f ? f(args...) : fallback;
}

template <class Fn, class... A>
void invokeVoid(int e, A... args) {
  if (const Fn f = entry<Fn>(e)) f(args...);
}

String dataFile(const char* name) {
  // With a data folder of C:\DATA and the name *.* the result is C:\DATA\*.*; the separator is
  // added without looking for an existing one.
  String path(Qel::pStringData ? *Qel::pStringData : String());
  path += String("\\");
  path += String(name);
  return path;
}

// 1 when the pattern matches at least one file that is not a folder.
int findsFile(const String& pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.pText(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int any = 0;
  do {
    // Folder entries, among them . and .., do not count, so a folder that holds only subfolders
    // answers 0.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) any = 1;
  } while (!any && FindNextFileA(search, &found));
  FindClose(search);
  return any;
}

// Asked while the main frame is being made: the program closes at its
// first idle call.
void refuse(const String& text) {
  Qel::cbOpenFailure = 1;
  MessageBeep(0);
  const String title(DataText::installationError, 0);
  Question::askBeforeLoop(text.pText(), title.pText(), Question::buttonOk, Question::iconStop);
}

void refuse(int textId) { refuse(String(textId, 0)); }

// The client library's reason of a failed connect, as its message.
struct ConnectMessage {
  int result;
  int textId;
};
constexpr ConnectMessage connectMessages[] = {
    {xclient::connectNoText, DataText::connectNoText},
    {xclient::connectPassword, DataText::connectPassword},
    {xclient::connectNoPassword, DataText::connectNoPassword},
    {xclient::connectLogin, DataText::connectLogin},
    {xclient::connectNoDatabase, DataText::connectNoDatabase},
    {xclient::connectUnknownHost, DataText::connectUnknownHost},
    {xclient::connectNoDriver, DataText::connectNoDriver},
};

void refuseConnection(int result, const char* serverId) {
  // A result that the table does not list keeps this message.
  int textId = DataText::connectNoAnswer;
  for (const ConnectMessage& m : connectMessages) {
    if (m.result == result) textId = m.textId;
  }
  const String format(textId, 0);
  // A message that would not fit is cut by snprintf, so a long server name shortens the text and
  // does not overrun the buffer.
  char text[700];
  std::snprintf(text, sizeof text, format.pText(), serverId);
  refuse(String(text));
}

void applyClientSettings() {
  using engine::ClientSetFn;
  using engine::ClientSetHandleFn;
  invokeVoid<ClientSetFn>(eSetAutoOpen, 1);
  invokeVoid<ClientSetFn>(eSetErrFieldName, 0);
  invokeVoid<ClientSetHandleFn>(eSethInst, static_cast<void*>(Qel::hInstanceDll));
  invokeVoid<ClientSetFn>(eSetReadLock, 0);
  invokeVoid<ClientSetFn>(eSetSafety, 0);
  invokeVoid<ClientSetFn>(eSetLockEnforce, 1);
  invokeVoid<ClientSetFn>(eSetAccessMode, 0);
  invokeVoid<ClientSetFn>(eSetLockAttempts, -1);
  // The log setting is applied where the client library offers it.
  if (const auto setLog = reinterpret_cast<ClientSetFn>(reinterpret_cast<void*>(procSetLog))) {
    setLog(Qel::logDataBase ? 2 : 0);
  }
}

int bindLocal() {
  // Stops at the first missing export; loadCodeBase then clears the slots already filled.
  for (const int e : kLocalBound) {
    const String name(localNameId(e), 0);
    procs[e] = GetProcAddress(CodeBase::hLocal, name.pText());
    if (!procs[e]) return 0;
  }
  return 1;
}

int bindClient() {
  for (const int id : kClientBoundIds) {
    const int e = entryOfClientId(id);
    const String name(id, 0);
    procs[e] = GetProcAddress(CodeBase::hClient, name.pText());
    if (!procs[e]) return 0;
  }
  // From here on a missing export is accepted: its pointer stays null, and the functions that use
  // it have their own answer for that.
  const String logName(clientNameId(eSetLog), 0);
  procSetLog = GetProcAddress(CodeBase::hClient, logName.pText());
  const String reconnectName(kReconnectName, 0);
  procReconnect = GetProcAddress(CodeBase::hClient, reconnectName.pText());
  const String beginName(kBeginBlockName, 0);
  procBeginBlock = GetProcAddress(CodeBase::hClient, beginName.pText());
  const String endName(kEndBlockName, 0);
  procEndBlock = GetProcAddress(CodeBase::hClient, endName.pText());
  const String noteName(kSecurityNoteName, 0);
  procSecurityNote = GetProcAddress(CodeBase::hClient, noteName.pText());
  return 1;
}

}  // namespace

int CodeBase::isClient() { return Qel::cbVersion == 1; }

int CodeBase::isLoaded() { return hLocal || hClient; }

int CodeBase::loadCodeBase() {
  // The changed error mode covers the LoadLibraryA call alone and is put back before binding,
  // whether or not the load worked.
  const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  int bound = 0;
  if (isClient()) {
    hClient = LoadLibraryA(kClientLibrary);
    SetErrorMode(previous);
    bound = hClient && bindClient();
  } else {
    hLocal = LoadLibraryA(kLocalLibrary);
    SetErrorMode(previous);
    bound = hLocal && bindLocal();
  }
  if (bound) return 1;
  // Undoes a half-done load too: the library may be in memory with only part of its names
  // resolved.
  freeCodeBase();
  refuse(DataText::engineNotInstalled);
  return 0;
}

void CodeBase::freeCodeBase() {
  if (hClient) FreeLibrary(hClient);
  if (hLocal) FreeLibrary(hLocal);
  hClient = nullptr;
  hLocal = nullptr;
  // The addresses point into the unloaded library; once cleared, they make later calls answer
  // their fallbacks instead of jumping there.
  for (FARPROC& p : procs) p = nullptr;
  procSetLog = nullptr;
  procSecurityNote = nullptr;
  procReconnect = nullptr;
  procBeginBlock = nullptr;
  procEndBlock = nullptr;
}

void CodeBase::initializeCodeBase() {
  // The block is reset and pBlock set before anything else, because code4initLow hands pBlock to a
  // local engine.
  block = EngineBlock{};
  pBlock = &block;
  if (!loadCodeBase()) return;
  code4initLow(kProtocol, kVersion);
  if (!isClient()) {
    // The presence of S4SERVER.ERR in the data folder rules out local use. The refusal flags the
    // failure but leaves the library loaded until shutDown.
    if (findsFile(dataFile("S4SERVER.ERR"))) refuse(DataText::runClientServer);
    return;
  }
  // A client must see at least one plain file in the data folder; otherwise it is refused before
  // settings are applied or a connection is tried.
  if (!findsFile(dataFile("*.*"))) {
    refuse(DataText::noReportAccess);
    return;
  }
  applyClientSettings();
  const char* serverId = Qel::pServerId ? Qel::pServerId->pText() : "";
  const int rc = code4connect(serverId, Qel::pProcessId ? Qel::pProcessId->pText() : "", kProtocol);
  if (rc != xclient::connectDone) refuseConnection(rc, serverId);
}

void CodeBase::shutDown() {
  // The undo call has to come before the library is freed; it is skipped if loading failed and
  // left the table empty.
  if (procs[eInitUndo]) code4initUndo();
  freeCodeBase();
}

// Clears the engine's error code along with setting the window, in both modes. A local call made
// before initializeCodeBase does nothing.
void CodeBase::setEngineWindow() {
  HWND window = EngineBlockAccess::applicationWindow();
  if (isClient()) {
    invokeVoid<engine::ClientSetHandleFn>(eSethWnd, static_cast<void*>(window));
    invokeVoid<engine::ClientSetFn>(eSetErrorCode, 0);
    return;
  }
  if (!pBlock) return;
  EngineBlockAccess::setWindow(*pBlock, window);
  EngineBlockAccess::setErrorCode(*pBlock, 0);
}

void CodeBase::setReadLock(int on) {
  if (isClient()) {
    invokeVoid<engine::ClientSetFn>(eSetReadLock, on);
  } else if (pBlock) {
    EngineBlockAccess::setReadLock(*pBlock, on);
  }
}

int CodeBase::readLock() {
  if (isClient()) return invoke<engine::ClientGetFn>(eGetReadLock, 0);
  return pBlock ? EngineBlockAccess::readLock(*pBlock) : 0;
}

void CodeBase::setErrFieldName(int on) {
  if (isClient()) {
    invokeVoid<engine::ClientSetFn>(eSetErrFieldName, on);
  } else if (pBlock) {
    EngineBlockAccess::setErrFieldName(*pBlock, on);
  }
}

void CodeBase::clearErrorCode() {
  if (isClient()) {
    invokeVoid<engine::ClientSetFn>(eSetErrorCode, 0);
  } else if (pBlock) {
    EngineBlockAccess::setErrorCode(*pBlock, 0);
  }
}

// Only a local block can be asked for the code: the entry table has a setter for the client but no
// getter, so client mode answers 0.
int CodeBase::errorCode() {
  if (isClient() || !pBlock) return 0;
  return EngineBlockAccess::errorCode(*pBlock);
}

// The client form takes no block. An unbound entry gives -1 in both modes.
int CodeBase::code4initLow(const char* protocol, long version) {
  if (isClient()) return invoke<engine::ClientInitLowFn>(eInitLow, -1, protocol, version);
  return invoke<engine::InitLowFn>(eInitLow, -1, pBlock, protocol, version);
}

int CodeBase::code4initUndo() {
  if (isClient()) return invoke<engine::ClientInitUndoFn>(eInitUndo, -1);
  return invoke<engine::InitUndoFn>(eInitUndo, -1, pBlock);
}

int CodeBase::code4connect(const char* serverId, const char* processId, const char* protocol) {
  // Connecting is a client matter; local mode answers -1 without looking at the table.
  if (!isClient()) return -1;
  return invoke<engine::ClientConnectFn>(eConnect, -1, serverId, processId, static_cast<const char*>(nullptr),
                                         static_cast<const char*>(nullptr), protocol);
}

String CodeBase::securityNote() {
  using NoteFn = int (*)(char* buffer, int size);
  const auto note = reinterpret_cast<NoteFn>(reinterpret_cast<void*>(procSecurityNote));
  char text[512] = {};
  // The note counts only if the library answers a positive number; otherwise the caller gets an
  // empty text.
  if (!isClient() || !note || note(text, sizeof text) <= 0) return String();
  return String(text);
}

int CodeBase::code4reconnect(long& lostLocks) {
  // Reset first, so that the caller finds 0 lost locks when there is no reconnect export and the
  // answer is -1.
  lostLocks = 0;
  const auto reconnect = reinterpret_cast<engine::ClientReconnectFn>(reinterpret_cast<void*>(procReconnect));
  return reconnect ? reconnect(&lostLocks) : -1;
}

// A client library without blocks writes each row at once: its blocks
// hold nothing back and are never lost.
int CodeBase::code4beginBlock() {
  const auto begin = reinterpret_cast<engine::ClientGetFn>(reinterpret_cast<void*>(procBeginBlock));
  // Local mode gets success as well, so callers can bracket their writes with begin and end in
  // either mode.
  return isClient() && begin ? begin() : codeSuccess;
}

int CodeBase::code4endBlock() {
  const auto end = reinterpret_cast<engine::ClientGetFn>(reinterpret_cast<void*>(procEndBlock));
  return isClient() && end ? end() : codeSuccess;
}

EngineTable* CodeBase::d4open(const char* name) {
  // The typed null lets invoke deduce EngineTable* as its return type; a bare nullptr would make
  // that nullptr_t, and the engine's pointer could not be returned.
  EngineTable* none = nullptr;
  if (isClient()) return invoke<engine::ClientOpenFn>(eOpen, none, name);
  return invoke<engine::OpenFn>(eOpen, none, pBlock, name);
}

// The calls from here to f4type use one signature for both libraries, so they need no mode test of
// their own.
int CodeBase::d4close(EngineTable* t) { return invoke<engine::TableIntFn>(eClose, -1, t); }
int CodeBase::d4append(EngineTable* t) { return invoke<engine::AppendFn>(eAppend, -1, t); }
int CodeBase::d4appendStart(EngineTable* t, int useMemo) {
  return invoke<engine::AppendStartFn>(eAppendStart, -1, t, useMemo);
}
void CodeBase::d4blank(EngineTable* t) { invokeVoid<engine::TableVoidFn>(eBlank, t); }
// Unbound, d4bof and d4eof both answer 1, so a loop that runs until either end stops at once.
int CodeBase::d4bof(EngineTable* t) { return invoke<engine::TableIntFn>(eBof, 1, t); }
int CodeBase::d4bottom(EngineTable* t) { return invoke<engine::TableIntFn>(eBottom, -1, t); }
void CodeBase::d4delete(EngineTable* t) { invokeVoid<engine::TableVoidFn>(eDelete, t); }
int CodeBase::d4deleted(EngineTable* t) { return invoke<engine::TableIntFn>(eDeleted, 0, t); }
int CodeBase::d4eof(EngineTable* t) { return invoke<engine::TableIntFn>(eEof, 1, t); }
EngineField* CodeBase::d4fieldJ(EngineTable* t, int j) {
  EngineField* none = nullptr;
  return invoke<engine::FieldJFn>(eFieldJ, none, t, j);
}
int CodeBase::d4fieldNumber(EngineTable* t, const char* name) {
  return invoke<engine::FieldNumberFn>(eFieldNumber, -1, t, name);
}
int CodeBase::d4flush(EngineTable* t) { return invoke<engine::TableIntFn>(eFlush, -1, t); }
int CodeBase::d4goEof(EngineTable* t) { return invoke<engine::TableIntFn>(eGoEof, -1, t); }
int CodeBase::d4lock(EngineTable* t, long record) { return invoke<engine::LockFn>(eLock, -1, t, record); }
int CodeBase::d4lockAppend(EngineTable* t) { return invoke<engine::TableIntFn>(eLockAppend, -1, t); }
int CodeBase::d4memoCompress(EngineTable* t) { return invoke<engine::TableIntFn>(eMemoCompress, -1, t); }
int CodeBase::d4numFields(EngineTable* t) { return invoke<engine::TableIntFn>(eNumFields, 0, t); }
int CodeBase::d4pack(EngineTable* t) { return invoke<engine::TableIntFn>(ePack, -1, t); }
long CodeBase::d4recNo(EngineTable* t) { return invoke<engine::RecNoFn>(eRecNo, 0L, t); }
int CodeBase::d4seek(EngineTable* t, const char* key) { return invoke<engine::SeekFn>(eSeek, -1, t, key); }
int CodeBase::d4skip(EngineTable* t, long count) { return invoke<engine::SkipFn>(eSkip, -1, t, count); }
EngineTag* CodeBase::d4tag(EngineTable* t, const char* name) {
  EngineTag* none = nullptr;
  return invoke<engine::TagFn>(eTag, none, t, name);
}
EngineTag* CodeBase::d4tagDefault(EngineTable* t) {
  EngineTag* none = nullptr;
  return invoke<engine::TagDefaultFn>(eTagDefault, none, t);
}
EngineTag* CodeBase::d4tagNext(EngineTable* t, EngineTag* tag) {
  EngineTag* none = nullptr;
  return invoke<engine::TagNextFn>(eTagNext, none, t, tag);
}
void CodeBase::d4tagSelect(EngineTable* t, EngineTag* tag) { invokeVoid<engine::TagSelectFn>(eTagSelect, t, tag); }
int CodeBase::d4top(EngineTable* t) { return invoke<engine::TableIntFn>(eTop, -1, t); }
int CodeBase::d4unlock(EngineTable* t) { return invoke<engine::TableIntFn>(eUnlock, -1, t); }
void CodeBase::f4assignChar(EngineField* f, int c) { invokeVoid<engine::AssignCharFn>(eAssignChar, f, c); }
void CodeBase::f4assignLong(EngineField* f, long value) { invokeVoid<engine::AssignLongFn>(eAssignLong, f, value); }
int CodeBase::f4len(EngineField* f) { return invoke<engine::FieldIntFn>(eLen, 0, f); }
long CodeBase::f4long(EngineField* f) { return invoke<engine::FieldLongFn>(eLong, 0L, f); }
int CodeBase::f4memoAssign(EngineField* f, const char* text) {
  return invoke<engine::MemoAssignFn>(eMemoAssign, -1, f, text);
}
int CodeBase::f4true(EngineField* f) { return invoke<engine::FieldIntFn>(eTrue, 0, f); }
int CodeBase::f4type(EngineField* f) { return invoke<engine::FieldIntFn>(eType, 0, f); }

namespace {

// Client texts: the length first, then a buffer of that many characters.
String clientText(int lengthEntry, int fillEntry, EngineField* f) {
  const long length = invoke<engine::ClientLengthFn>(lengthEntry, 0L, f);
  const auto fill = entry<engine::ClientFillFn>(fillEntry);
  // A length of zero or less, which is also what an unbound length entry gives, yields an empty
  // text without calling fill.
  if (length <= 0 || !fill) return String();
  String text;
  text.makeBuffer(static_cast<unsigned>(length));
  fill(static_cast<char*>(text), f);
  return String(text.pText());
}

}  // namespace

String CodeBase::f4memoStr(EngineField* f) {
  // The same slot holds a different kind of function in each library: the client's fills a buffer,
  // the local one returns a text pointer.
  if (isClient()) return clientText(eGetLengthStr, eMemoStr, f);
  const char* none = nullptr;
  return String(invoke<engine::FieldTextFn>(eMemoStr, none, f));
}

String CodeBase::f4name(EngineField* f) {
  // As with memo texts, eName fills a buffer in client mode and must not be called through
  // FieldTextFn there.
  if (isClient()) return clientText(eGetLengthName, eName, f);
  const char* none = nullptr;
  return String(invoke<engine::FieldTextFn>(eName, none, f));
}
