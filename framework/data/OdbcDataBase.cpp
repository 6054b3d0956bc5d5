/*
 * Answers table calls with fixed results that end the caller's work early: end of file is on,
 * locks and seeks fail, lookups by name give -1 and setters do nothing. Only getString looks at
 * stored rows.
 */
#include "framework/data/OdbcDataBase.h"

#include "framework/core/Record.h"

void OdbcDataBase::append() {}
int OdbcDataBase::appendStart() { return 0; }
int OdbcDataBase::deleteRecord() { return 0; }
String OdbcDataBase::getFieldName(int) { return String(); }
int OdbcDataBase::getFieldNum(const char*) { return -1; }
int OdbcDataBase::getIndexCnt() { return -1; }
int OdbcDataBase::getIndexNum(const char*) { return -1; }
int OdbcDataBase::getLength(int) { return 0; }
long OdbcDataBase::getLong(int) { return 0; }

String OdbcDataBase::getString(int field) {
  // Reads the first row wherever the caller moved to, as moves have no effect; without one the
  // text is empty.
  auto* row = static_cast<Record*>(rows.pObject(1));
  if (!row) return String();
  String text = row->getString(field);
  return text.trim();
}

void OdbcDataBase::goTop() {}
void OdbcDataBase::goEof() {}
void OdbcDataBase::goBottom() { goTop(); }

// An empty table: no move is possible.
void OdbcDataBase::skip(String&, int& count, int) {
  // count comes back as the rows really moved: Vue::goOffSet, asking for 1 and getting 0, ends its
  // walk.
  if (count == 0) goTop();
  count = 0;
}

int OdbcDataBase::pack(int, int) { return 0; }
int OdbcDataBase::isEof() { return 1; }
int OdbcDataBase::isFieldDate(int) { return 0; }
int OdbcDataBase::isFieldLogical(int) { return 0; }
int OdbcDataBase::isFieldMemo(int) { return 0; }
int OdbcDataBase::isFieldString(int) { return 1; }
int OdbcDataBase::lock(int) { return 0; }
int OdbcDataBase::purgeBlankRecords() { return 0; }

int OdbcDataBase::seekExact(String&, int) {
  goTop();
  return 0;
}

void OdbcDataBase::setLong(long, int) {}
void OdbcDataBase::setString(String&, int) {}
void OdbcDataBase::unlock() {}
void OdbcDataBase::flushTable() {}
