/*
 * Keeps the registry of shared tables, keyed by path, and counts the handles that views hold on
 * them. initialize must run before open, which finds or creates the shared table and wraps it in a
 * handle for ODBC or for CodeBase. Binding a handle raises the table's refCount and enters the
 * handle in boundHandles; destroying it undoes both, and the last one may take the table out of
 * the registry. close works from the other side: it unbinds the surviving handles, then deletes
 * the registry.
 */
#include "framework/data/DataBase.h"

#include <unordered_set>

#include "framework/core/Dictionary.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/CodeBaseDataBase.h"
#include "framework/data/CodeBaseDataPtr.h"
#include "framework/data/DataPtr.h"
#include "framework/data/DataText.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/OdbcDataBase.h"
#include "framework/data/OdbcDataPtr.h"
#include "framework/data/Question.h"

Dictionary* DataBase::pDictionary = nullptr;
LogDataBase* DataBase::pLogDataBase = nullptr;

namespace {

// Handles bound to a shared table: closing the data layer unbinds those
// still alive, so that none is left pointing at a table that is gone.
std::unordered_set<DataBase*>& boundHandles() {
  // Built on the first call, so the set exists however early a handle is bound.
  static std::unordered_set<DataBase*> handles;
  return handles;
}

// Calls f on every shared table of the registry, in its own order, until f
// answers true.
template <class F>
void forEachDataPtr(F f) {
  // Without a registry (before initialize or after close) f is not called at all.
  if (!DataBase::pDictionary) return;
  IterHash iter;
  iter.pContainer = DataBase::pDictionary;
  iter.init(1);
  while (auto* pair = static_cast<Assoc*>(iter.getpObjectPostIterate(1))) {
    if (f(static_cast<DataPtr*>(pair->pValue))) return;
  }
}

}  // namespace

DataBase::DataBase() = default;

DataBase::DataBase(DataPtr* dataPtr) { init(dataPtr); }

DataBase::~DataBase() { release(); }

void DataBase::init(DataPtr* dataPtr) {
  indexNumber = -1;
  pDataPtr = dataPtr;
  if (!pDataPtr) return;
  ++pDataPtr->refCount;
  boundHandles().insert(this);
}

void DataBase::copy(DataBase* other) {
  indexNumber = other->indexNumber;
  pDataPtr = other->pDataPtr;
  if (!pDataPtr) return;
  ++pDataPtr->refCount;
  boundHandles().insert(this);
}

int DataBase::dataBaseId() { return pDataPtr ? pDataPtr->id : 0; }

void DataBase::release() {
  // The pointer is cleared before anything else, so the handle ends unbound on each path below and
  // a second call returns at once.
  DataPtr* shared = pDataPtr;
  pDataPtr = nullptr;
  if (!shared) return;
  boundHandles().erase(this);
  // With two handles on a table the first release takes refCount from 2 to 1 and stops here; the
  // second reaches 0 and goes on to the closing rules.
  if (--shared->refCount > 0) return;
  // In client/server mode a table may stay open on the server for the next
  // view that needs it; elsewhere the last handle closes it.
  if (!closeOnRelease && Qel::cbVersion == 1) return;
  if (!pDictionary) return;
  // The key is a copy because the table's own name can go away with the table while the entry is
  // being deleted.
  String key(shared->name);
  // Only the entry that still leads to this very table is removed; another table registered under
  // the same path stays.
  if (pDictionary->lookupAssoc(&key) == shared) {
    pDictionary->deleteAssoc(&key);
  }
}

void DataBase::append() {}
int DataBase::appendStart() { return 0; }
int DataBase::deleteRecord() { return 0; }
String DataBase::getFieldName(int) { return String(); }
int DataBase::getFieldNum(const char*) { return -1; }
int DataBase::getIndexCnt() { return -1; }
int DataBase::getIndexNum(const char*) { return -1; }
int DataBase::getLength(int) { return 0; }
long DataBase::getLong(int) { return 0; }
String DataBase::getString(int) { return String(); }
void DataBase::goTop() {}
void DataBase::goEof() {}
void DataBase::goBottom() {}
// Zero tells the caller that the handle did not move.
void DataBase::skip(String&, int& count, int) { count = 0; }
int DataBase::pack(int, int) { return 0; }
// Answering end of file makes a walk over an unbound handle stop before its first record.
int DataBase::isEof() { return 1; }
int DataBase::isFieldDate(int) { return 0; }
int DataBase::isFieldLogical(int) { return 0; }
int DataBase::isFieldMemo(int) { return 0; }
int DataBase::isFieldString(int) { return 1; }
int DataBase::lock(int) { return 1; }
int DataBase::purgeBlankRecords() { return 0; }
int DataBase::seekExact(String&, int) { return 0; }
// Goes through the virtual seekExact, so a binding that overrides only that one still gets its own
// search here.
int DataBase::seekLive(String& key) { return seekExact(key, 0); }
void DataBase::selectIndex(int index) { indexNumber = static_cast<std::int16_t>(index); }
void DataBase::setLong(long, int) {}
void DataBase::setString(String&, int) {}
void DataBase::unlock() {}
void DataBase::flushTable() {}
int DataBase::isWritten() { return 1; }
void DataBase::beginWrite() {}
void DataBase::endWrite() {}
int DataBase::lockFresh() { return 0; }

void DataBase::initialize() {
  // A repeated call keeps the registry and log that exist, while openFailure is reset each time.
  if (!pDictionary) pDictionary = new Dictionary(1);
  CodeBaseDataPtr::openFailure = 0;
  if (!Qel::isOdbc) CodeBase::initializeCodeBase();
  if (Qel::isLoggingDataBase && !pLogDataBase) pLogDataBase = new LogDataBase;
  // The last application's close frees the shared resources and closes
  // every open table with them.
  Qel::closeTables = DataBase::close;
}

DataBase* DataBase::open(String& path) {
  // Null comes back only before initialize or after close. A table that could not be opened still
  // yields a handle, made with a null table.
  if (!pDictionary) return nullptr;
  DataPtr* shared = registered(path);
  bool isNew = false;
  if (!shared) {
    if (Qel::isOdbc) {
      shared = new OdbcDataPtr(path);
    } else {
      shared = new CodeBaseDataPtr(path);
    }
    isNew = shared != nullptr;
  }
  if (shared && !shared->isOpen()) {
    // Only a table created in this call is deleted; one found in the registry but closed at the
    // moment remains there.
    if (isNew) delete shared;
    shared = nullptr;
  }
  // Registration waits until the table is known to be open, so a failed open leaves no entry and
  // the next call for the path tries again.
  if (shared && isNew) {
    auto* key = new String(path);
    if (!key) {
      delete shared;
      shared = nullptr;
    } else {
      pDictionary->insertAssoc(key, shared);
    }
  }
  if (Qel::isOdbc) return new OdbcDataBase(shared);
  return new CodeBaseDataBase(shared);
}

DataPtr* DataBase::registered(const String& path) {
  if (!pDictionary) return nullptr;
  String key(path);
  return static_cast<DataPtr*>(pDictionary->lookupAssoc(&key));
}

void DataBase::close() {
  // The log goes first, while the tables still exist; entries left in its queue are not verified
  // any more.
  delete pLogDataBase;
  pLogDataBase = nullptr;
  // The pointers are cleared directly, since release would erase from the set during this walk.
  // Handles destroyed later find null and leave the deleted tables' counts alone.
  for (DataBase* handle : boundHandles()) handle->pDataPtr = nullptr;
  boundHandles().clear();
  delete pDictionary;
  pDictionary = nullptr;
  if (!Qel::isOdbc) CodeBase::shutDown();
}

int DataBase::flush() {
  int flushed = 0;
  // The walk ends at the first table that answers 1, so one call writes out little and later idle
  // steps take the next tables.
  forEachDataPtr([&](DataPtr* shared) { return (flushed = shared->flush()) == 1; });
  return flushed;
}

void DataBase::closeNOpen(int close) {
  forEachDataPtr([&](DataPtr* shared) {
    shared->closeNOpen(close);
    // False keeps the walk going to the last table.
    return false;
  });
}

void DataBase::setReadLock(int on) {
  if (!Qel::isOdbc) CodeBase::setReadLock(on);
}

void DataBase::tellChangedElsewhere() {
  MessageBeep(0);
  Question::ask(DataText::recordChangedElsewhere, DataText::tableError, Question::buttonOk, Question::iconStop);
}
