#pragma once

#include "framework/data/DataBase.h"

struct EngineTable;
struct EngineField;
class CodeBaseDataPtr;

// Table operations over the database engine: engine calls that meet a file
// held by another workstation are retried, record locks ask the user after
// ten silent attempts, and every memo text carries a signature line that
// ties it to its record.
class KVO_API CodeBaseDataBase : public DataBase {
 public:
  explicit CodeBaseDataBase(DataPtr* dataPtr) : DataBase(dataPtr) {}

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
  int seekLive(String& key) override;
  void selectIndex(int index) override;
  void setLong(long value, int field) override;
  void setString(String& text, int field) override;
  void unlock() override;
  void flushTable() override;
  int isWritten() override;
  int lockFresh() override;

  // Head of every stored memo text: this, the record's key, CR LF.
  static constexpr const char* kMemoSignature = "Note Ref. #: ";
  // Width of field 0, the record key, in every table.
  static constexpr int kKeyLength = 10;
  // Attempts after the first for a call that meets a held file.
  static constexpr int kRetries = 100;
  // Silent lock attempts before the user is asked.
  static constexpr int kLockAttempts = 10;

 private:
  EngineTable* table() const;
  EngineField* field(int n) const;
  int fieldType(int n) const;
  void markWritten();
  int isDeleted();
  String checkMemoSignature(String text);
  void reportDamage();
  int reportIndexDamage(int code);

  // Engine calls with their retry rules; each answers the last code.
  int retryTop();
  int retryBottom();
  int retryGoEof();
  void skipDeletedRows(long direction);
  int retrySkip(long count);
  int retrySeek(const char* key);
  int retryAppend();
  int retryAppendStart();
  int retryFlush();

  int lastWriteCode = 0;
};
