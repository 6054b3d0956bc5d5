#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"

class DataPtr;
class Dictionary;
class LogDataBase;

// Handle through which one view works on one table. Handles on the same
// path share one open table (a DataPtr) from the registry. The operations
// answer these defaults here and on a handle bound to no table; the engine
// bindings implement them. Field and index numbers are 0-based.
class KVO_API DataBase : public Object {
 public:
  DataBase();
  explicit DataBase(DataPtr* dataPtr);
  DataBase(const DataBase&) = delete;
  DataBase& operator=(const DataBase&) = delete;
  // Releases the shared table; the last handle closes it (see release).
  ~DataBase() override;

  void init(DataPtr* dataPtr);
  // Takes over other's index and table; this handle must be unbound.
  void copy(DataBase* other);
  // Id of the shared table, 0 when unbound: equal ids mean the same table.
  int dataBaseId();

  virtual void append();
  // 1 when an append was started.
  virtual int appendStart();
  // 1 when the current record was deleted.
  virtual int deleteRecord();
  virtual String getFieldName(int field);
  // Negative when the table has no such field.
  virtual int getFieldNum(const char* name);
  virtual int getIndexCnt();
  virtual int getIndexNum(const char* tagName);
  virtual int getLength(int field);
  // Numbers; logicals 1/0; dates as day numbers.
  virtual long getLong(int field);
  // Field text without trailing blanks.
  virtual String getString(int field);
  virtual void goTop();
  virtual void goEof();
  virtual void goBottom();
  // Moves up to |count| records in the selected order; count tells how far
  // it moved. key is the key of the record the caller stands on.
  virtual void skip(String& key, int& count, int noCheck);
  // 1 unless a record was purged.
  virtual int pack(int purgeBlank, int purgeDuplicate);
  virtual int isEof();
  virtual int isFieldDate(int field);
  virtual int isFieldLogical(int field);
  virtual int isFieldMemo(int field);
  virtual int isFieldString(int field);
  // 1 when locked.
  virtual int lock(int appendLock);
  // 1 when a record with an empty key was deleted.
  virtual int purgeBlankRecords();
  // 1 when the key was found on a record not marked deleted.
  virtual int seekExact(String& key, int toEofIfMissing);
  virtual void selectIndex(int index);
  virtual void setLong(long value, int field);
  virtual void setString(String& text, int field);
  virtual void unlock();
  virtual void flushTable();
  // 0 when the last append or flush of this handle was refused (a key
  // another record holds, a record another workstation kept, a server the
  // user gave up on): the record is not in the table as the caller set it.
  virtual int isWritten();
  // Bracket each record write of a view.
  virtual void beginWrite();
  virtual void endWrite();
  // Locks the current record and reads it again under the lock, so that a
  // value read now cannot change before this handle unlocks; 1 when locked.
  virtual int lockFresh();
  // 1 when a record not marked deleted holds the key of the selected tag,
  // which is the record's key (field 0): rows marked deleted under the key
  // (left so by another xBase tool) are walked past.
  virtual int seekLive(String& key);

  // Start and stop of the whole data layer.
  static void initialize();
  static DataBase* open(String& path);
  static void close();
  // Flushes at most one written table; 1 when it did.
  static int flush();
  // 1 closes every open table, 0 opens them again.
  static void closeNOpen(int close);
  static void setReadLock(int on);
  // Client/server mode: tells the user that a change was not written since
  // another workstation changed its record meanwhile.
  static void tellChangedElsewhere();
  // The shared table registered under path, null when none.
  static DataPtr* registered(const String& path);

  std::int16_t indexNumber = -1;
  std::int16_t closeOnRelease = 0;
  DataPtr* pDataPtr = nullptr;

  static Dictionary* pDictionary;
  static LogDataBase* pLogDataBase;

 private:
  void release();
};
