// Stands in for the client library of client/server mode: the client
// entries over our own engine, with the engine block kept here, and a
// record of the settings and the connection asked for.
#include <cstring>
#include <string>

#include "platform/xbase/EngineApi.h"

using xbase::Field;
using xbase::Table;
using xbase::Tag;

namespace {

// One block serves the whole process. The entries that need it pass it on themselves, so callers
// never see it.
xbase::EngineBlock block{};
// Grows for as long as the library stays loaded, in the order of the calls, so a test can check
// order as well as values.
std::string calls;

// Adds one entry, for example note("flush", 1) adds "flush=1;".
void note(const char* call, long value) { calls += std::string(call) + "=" + std::to_string(value) + ";"; }

}  // namespace

// C linkage keeps the names unmangled, so that GetProcAddress can find them by their plain text.
#define EXPORT extern "C" __declspec(dllexport)

// The pointer leads into the growing record, so it holds only until the next recorded call or
// until the library is unloaded. Copy the text before either happens.
EXPORT const char* testClientCalls() { return calls.c_str(); }

// Recorded before the engine runs, so the attempt shows even when it fails, for example
// "initLow=KVOR7630.DLL/6300;".
EXPORT int kvocode4initLow(const char* protocol, long version) {
  calls += std::string("initLow=") + protocol + "/" + std::to_string(version) + ";";
  return code4initLow(&block, protocol, version);
}
EXPORT int kvocode4initUndo() { return code4initUndo(&block); }
// Makes no connection: it records the arguments and reports success. A null user or password is
// written as "-", while server, process and protocol must not be null because they are appended as
// they come.
EXPORT int kvocode4connect(const char* server, const char* process, const char* user, const char* password,
                           const char* protocol) {
  calls += std::string("connect=") + server + "/" + process + "/" + (user ? user : "-") + "/" +
           (password ? password : "-") + "/" + protocol + ";";
  return 0;
}
// From here on most entries pass straight through to the engine and leave no record.
EXPORT Table* kvod4open(const char* name) { return d4open(&block, name); }
EXPORT int kvod4close(Table* t) { return d4close(t); }
EXPORT int kvod4append(Table* t) { return d4append(t); }
EXPORT int kvod4appendBlank(Table* t) { return d4appendBlank(t); }
EXPORT int kvod4appendStart(Table* t, int useMemo) { return d4appendStart(t, useMemo); }
EXPORT int kvod4deleted(Table* t) { return d4deleted(t); }
EXPORT int kvod4bof(Table* t) { return d4bof(t); }
EXPORT int kvod4eof(Table* t) { return d4eof(t); }
EXPORT int kvod4top(Table* t) { return d4top(t); }
EXPORT int kvod4bottom(Table* t) { return d4bottom(t); }
EXPORT int kvod4goEof(Table* t) { return d4goEof(t); }
EXPORT int kvod4skip(Table* t, long n) { return d4skip(t, n); }
EXPORT int kvod4seek(Table* t, const char* key) { return d4seek(t, key); }
EXPORT long kvod4recNo(Table* t) { return d4recNo(t); }
// Recorded so that a test can tell a flush from closing and opening the table again.
EXPORT int kvod4flush(Table* t) {
  note("flush", 1);
  return d4flush(t);
}
EXPORT int kvod4lock(Table* t, long record) { return d4lock(t, record); }
EXPORT int kvod4lockAppend(Table* t) { return d4lockAppend(t); }
EXPORT int kvod4unlock(Table* t) { return d4unlock(t); }
EXPORT int kvod4pack(Table* t) { return d4pack(t); }
EXPORT int kvod4memoCompress(Table* t) { return d4memoCompress(t); }
EXPORT int kvod4numFields(Table* t) { return d4numFields(t); }
EXPORT Field* kvod4fieldJ(Table* t, int j) { return d4fieldJ(t, j); }
EXPORT int kvod4fieldNumber(Table* t, const char* name) { return d4fieldNumber(t, name); }
EXPORT Tag* kvod4tag(Table* t, const char* name) { return d4tag(t, name); }
EXPORT Tag* kvod4tagDefault(Table* t) { return d4tagDefault(t); }
EXPORT Tag* kvod4tagNext(Table* t, Tag* tag) { return d4tagNext(t, tag); }
EXPORT int kvof4type(Field* f) { return f4type(f); }
EXPORT int kvof4len(Field* f) { return f4len(f); }
EXPORT long kvof4long(Field* f) { return f4long(f); }
EXPORT int kvof4true(Field* f) { return f4true(f); }
EXPORT int kvof4memoAssign(Field* f, const char* text) { return f4memoAssign(f, text); }
// Counts the characters without the terminator, and kvof4name copies the terminator too, so the
// caller's buffer needs one byte more: a field NAME answers 4 and needs 5.
EXPORT long kvodGetLengthName(Field* f) { return static_cast<long>(std::strlen(f4name(f))); }
EXPORT void kvof4name(char* buffer, Field* f) { std::strcpy(buffer, f4name(f)); }
// Pairs with kvof4memoStr in the same way. The length is that of the current text, so ask again
// after the field or the record has changed.
EXPORT long kvodGetLengthStr(Field* f) { return static_cast<long>(std::strlen(f4memoStr(f))); }
EXPORT void kvof4memoStr(char* buffer, Field* f) { std::strcpy(buffer, f4memoStr(f)); }
EXPORT int kvoc4getReadLock() { return block.readLock; }
// The record shows the full value, but the block keeps one byte of it, so only 0 to 255 come back
// unchanged from kvoc4getReadLock.
EXPORT void kvoc4setReadLock(int value) {
  note("readLock", value);
  block.readLock = static_cast<std::uint8_t>(value);
}
// This setter and the others that only call note() leave the block alone: the setting is seen by
// the test but does not change how the engine behaves.
EXPORT void kvoc4setAccessMode(int value) { note("accessMode", value); }
EXPORT void kvoc4setAutoOpen(int value) { note("autoOpen", value); }
// The two error settings reach the block without a record, so they do not appear in the sequence a
// test compares.
EXPORT void kvoc4setErrFieldName(int value) { block.errFieldName = value; }
EXPORT void kvoc4setErrorCode(int value) { block.errorCode = value; }
EXPORT void kvoc4setLockAttempts(int value) { note("lockAttempts", value); }
EXPORT void kvoc4setLockEnforce(int value) { note("lockEnforce", value); }
EXPORT void kvoc4setSafety(int value) { note("safety", value); }
// Records 1 or 0 for a handle given or not, since its value differs from run to run and could not
// be compared.
EXPORT void kvoc4sethInst(void* handle) { note("hInst", handle != nullptr); }
EXPORT void kvoc4sethWnd(void*) {}
