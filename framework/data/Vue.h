#pragma once

#include <vector>

#include "framework/core/List.h"
#include "framework/core/OcfRep.h"
#include "framework/core/Record.h"
#include "framework/core/RecordActionType.h"
#include "framework/core/String.h"
#include "framework/core/VueCode.h"
#include "framework/data/VueRep.h"

class DataBase;
class Window;

// A write that stopped at a table (its row check, its lock or its append
// failed): the field reported is the table's number. Tables before it are
// written; it and the tables after it are not.
constexpr VueCode vcNotWritten = static_cast<VueCode>(6);

// A view: one primary table (table 0) and up to eight related tables joined
// into one Record through links. Copies of the handle share one body. The
// view keeps no cursor of its own: its position is the tables' current rows.
class KVO_API Vue : public OcfRep {
 public:
  Vue();
  Vue(const Vue& other) = default;
  Vue& operator=(const Vue& other) = default;
  ~Vue() override = default;

  void makeRep() override;
  // The body, whose owner attributes (indexNumber, direction, nodeFragment,
  // uniqueIndexes, isBuffered, isCopy, isDataSource) the owner sets.
  VueRep* body() const { return static_cast<VueRep*>(pRep); }

  // Registers copies of the Link objects of the list (again: adds to them).
  void setLinks(List& links);
  // Opens the String paths of the list in order; the first is table 0.
  void setDataBases(List& paths);
  void setNodeRecord(Record& node);
  void setDeleteInfo(String& table, int index, int messageId, int cascade);
  // Registers the link in the group of its highest bit within mask.
  void setFragment(const Link& link, unsigned long mask, LinkGroups& groups);

  // Table t, or null; select puts the view's order on table 0 and index 0
  // on a related table.
  DataBase* pDataBaseAt(int t, int select);
  int dataBaseId();
  int getDataBaseOfFieldNum(int recordField);
  int getRelateFieldNumOfDataBase(int t);
  String getFieldName(int field, int t);
  int getFieldNum(const char* name, int t);
  int getIndexCnt(int t);
  int getIndexNum(const char* name, int t);
  int getLength(int field, int t);
  int isFieldMemo(int field, int t);
  int isFieldString(int field, int t);
  static void closeNOpen(int close);
  static int flush();
  static void setReadLock(int on);

  // 1 when key is the relating field of any table of rec.
  int recordAffected(Record& rec, String& key);
  int inNode(Record& rec);

  // The group's key text from the record, each link's text padded or cut
  // to its column's length; links of missing tables add nothing.
  String buildFragmentString(const LinkGroup& group, Record& rec);
  // The same from table t's current row.
  String buildFragmentString(const LinkGroup& group, int t);

  // Fills rec from the current rows of tables fromTable.. and positions each
  // related table on the key that rec's own fields give; answers a copy.
  Record loadRecord(Record& rec, int fromTable, int toTable);
  Record doBeg();
  Record doEnd();
  Record goBeg();
  Record goEnd();
  Record goOffSet(Record& rec, int& n, int wrap);
  Record seek(String& key, int& found);
  // 1 when a row of the view's order begins with the key given: the seek
  // finds where such rows would start, and the row there counts only when
  // its record field (trimmed) is that key. For the rows that refer to a
  // parent, in an order led by the parent's key.
  int seekExists(const String& key, int recordField);
  // Removes the primary table's rows whose key is empty and packs it.
  int index(int reorganise, int purgeBlank, int purgeDuplicates);

  // Checks the record, lets win complete it (evWrite), numbers empty key
  // fields and writes table after table. code and field report the first
  // failed check, or vcNotWritten with the table where the write stopped.
  Record& write(Record& rec, VueCode& code, int& field, String& key, Window* win);
  // The same without window; writeCode and writeField tell the outcome.
  Record& write(Record& rec, String& key);
  VueCode writeCode() const { return body()->writeCode; }
  int writeField() const { return body()->writeField; }
  int checkRecord(Record& rec, VueCode& code, int& field);
  // Nonzero when unique group fails.
  int checkUnique(Record& rec, VueCode& code, int& field, int group);
  int checkUnique(Record& rec, int group);
  int checkRequired(Record& rec, VueCode& code, int& field);
  int checkExist(Record& rec, VueCode& code, int& field);
  // The row check: nonzero when, after 33 attempts, the key is still found
  // (seekMode 1, before an append) or the table still stands elsewhere
  // (seekMode 0, before an update).
  int panicCheck(int seekMode, DataBase* table, const String& key);
  void panicCheckMessage(int beeps, int captionId);
  // Announces a change of table t's row to the open windows.
  void recordAction(Record& rec, RecordActionType type, int t);

  // Counter number of column n of the primary table's first row: the row is
  // locked and read again, raised by one, written and unlocked with no
  // unlock in between, so two workstations never get the same number. An
  // empty answer means the row could not be locked or written.
  String nextCounter(int column, int startIfBlank);

  int okDelete(Record& rec);
  // Deletes rec's primary row and answers the record to show next.
  Record del(Record& rec, int hourGlass);
  // deleted tells whether the row was deleted: a row whose key is gone or
  // whose lock was refused stays, and nothing is announced.
  Record del(Record& rec, int hourGlass, int& deleted);

  // Buffered mode: the node's records kept in memory until the commit.
  // Field 1 of a buffered record marks it new, field 2 changed.
  // 1 when every buffered change reached the tables (or none was due).
  int commitBuffered();
  void zap();
  // Rows that could not be written or deleted stay buffered, still marked,
  // and keep the buffer changed; answers 1 when all were.
  int bufferedCommit();
  void bufferedLoadRecords(int changed);
  Record& bufferedWrite(Record& rec, VueCode& code, int& field);
  Record bufferedDel(Record& rec);
  Record bufferedDoBeg();
  Record bufferedDoEnd();
  Record bufferedGoOffSet(Record& rec, int& n, int wrap);
  // The first buffered row whose search field starts with key (found 1),
  // else the first that sorts after it, else the last.
  Record bufferedSeek(const String& key, int& found);
  // The first row of the node, in the view's order, whose scan field
  // starts with the key past the node's own (found 1); blank when none.
  Record scanSeek(const String& key, int& found);

  // The temporary keys of new buffered records, for the whole process.
  static long bufferedOdometer;

 private:
  DataBase* primary();
  void loadColumns(Record& rec, const LinkList& links, DataBase* table);
  const LinkGroup* relateGroup(int t);
  int lockRows(Record& rec, int isNew, std::vector<char>& isLocked);
  std::vector<String> writtenColumns();
  std::vector<String> primaryRow(const String& key);
  void keepFailedWrite(const String& key, const std::vector<String>& readRow);
  int isRowAsFailedWriteRead(const String& key);
  int writeTable(Record& rec, int s, int isNew, int isLocked);
};
