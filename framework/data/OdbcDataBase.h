#pragma once

#include "framework/core/List.h"
#include "framework/data/DataBase.h"

// The table handle of the ODBC mode, which reaches no data: every table
// opens and answers as an empty table, so reads give empty values, walks
// end at once and every write or deletion is refused at its lock.
class KVO_API OdbcDataBase : public DataBase {
 public:
  explicit OdbcDataBase(DataPtr* dataPtr) : DataBase(dataPtr) {}

  void append() override;
  int appendStart() override;
  int deleteRecord() override;
  String getFieldName(int field) override;
  int getFieldNum(const char* name) override;
  int getIndexCnt() override;
  int getIndexNum(const char* tagName) override;
  int getLength(int field) override;
  long getLong(int field) override;
  String getString(int field) override;
  void goTop() override;
  void goEof() override;
  void goBottom() override;
  void skip(String& key, int& count, int noCheck) override;
  int pack(int purgeBlank, int purgeDuplicate) override;
  int isEof() override;
  int isFieldDate(int field) override;
  int isFieldLogical(int field) override;
  int isFieldMemo(int field) override;
  int isFieldString(int field) override;
  int lock(int appendLock) override;
  int purgeBlankRecords() override;
  int seekExact(String& key, int toEofIfMissing) override;
  void setLong(long value, int field) override;
  void setString(String& text, int field) override;
  void unlock() override;
  void flushTable() override;

  // Rows of values; nothing fills them in this mode.
  List rows{1};
  List newRows{1};
  List changedRows{1};
  List deletedRows{1};
};
