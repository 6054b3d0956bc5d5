#include <vector>

#include "framework/core/Date.h"
#include "framework/core/Event.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataText.h"
#include "framework/data/Question.h"
#include "framework/data/SealedColumn.h"
#include "framework/data/Vue.h"

namespace {

constexpr int kRowCheckAttempts = 33;

String trimmed(String text) { return text.trim(); }

Window* applic() { return *Qel::pApplic(); }

// Stores a number for the numeric type codes, a text otherwise.
void copyField(Record& rec, const Link& link) {
  if (link.isNumber()) {
    rec.setLong(rec.getLong(link.extra), link.recordField);
  } else {
    rec.setString(rec.getString(link.extra), link.recordField);
  }
}

}  // namespace

void Vue::recordAction(Record& rec, RecordActionType type, int t) {
  if (!Qel::doRecordAction || !applic()) return;
  DataBase* table = pDataBaseAt(t, 0);
  String key = rec.getString(getRelateFieldNumOfDataBase(t));
  applic()->recordAction(key, type, table ? table->dataBaseId() : 0);
}

int Vue::panicCheck(int seekMode, DataBase* table, const String& key) {
  if (!table || key.length() == 0) return 1;
  const int selected = table->indexNumber;
  int r = 1;
  for (int attempt = 0; attempt < kRowCheckAttempts && r; ++attempt) {
    String probe(key);
    if (seekMode == 1) {
      table->selectIndex(0);
      r = table->seekExact(probe, 0);
      table->selectIndex(selected);
    } else {
      r = !(table->getString(0) == key);
      if (r) {
        table->selectIndex(0);
        table->seekExact(probe, 0);
        table->selectIndex(selected);
      }
    }
  }
  return r;
}

void Vue::panicCheckMessage(int beeps, int captionId) {
  for (int i = 0; i < beeps; ++i) MessageBeep(0);
  const String text(captionId, 0);
  const String title(DataText::problemDetected, 0);
  Question::ask(text.pText(), title.pText(), Question::buttonOk, Question::iconStop);
}

int Vue::checkRequired(Record& rec, VueCode& code, int& field) {
  for (const Link& link : body()->requiredLinks) {
    bool empty = false;
    switch (link.typeCode()) {
      case Link::linkDate: empty = rec.getLong(link.recordField) == Date::kBlank; break;
      case Link::linkLogical:
      case Link::linkNumeric: empty = rec.getLong(link.recordField) == 0; break;
      default: empty = rec.getString(link.recordField).length() == 0; break;
    }
    if (empty) {
      code = vcRequired;
      field = link.recordField;
      return 1;
    }
  }
  return 0;
}

int Vue::checkUnique(Record& rec, int group) {
  VueCode code = vcOk;
  int field = 0;
  return checkUnique(rec, code, field, group);
}

int Vue::checkUnique(Record& rec, VueCode& code, int& field, int u) {
  VueRep* rep = body();
  if (u < 0 || static_cast<std::size_t>(u) >= rep->uniqueGroups.size()) return 0;
  const LinkGroup& group = rep->uniqueGroups[u];
  const Link* first = nullptr;
  for (const auto& link : group) {
    if (link) {
      first = &*link;
      break;
    }
  }
  if (!first) return 0;
  const int t = first->table;
  if (t != 0) {
    String relating = rec.getString(getRelateFieldNumOfDataBase(t));
    if (relating.length()) {
      if (DataBase* related = pDataBaseAt(t, 1)) related->seekExact(relating, 1);
      return 0;
    }
  }
  DataBase* table = pDataBaseAt(t, 1);
  if (!table) return 0;
  if (static_cast<std::size_t>(u) >= rep->uniqueIndexes.size() || rep->uniqueIndexes[u] < 0) return 0;
  String text = buildFragmentString(group, rec);
  if (trimmed(text).length() == 0) {
    String none;
    table->seekExact(none, 1);
    return 0;
  }
  table->selectIndex(rep->uniqueIndexes[u]);
  String probe(text);
  if (table->seekExact(probe, 1) && !(table->getString(0) == rec.getString(0)) && t == 0) {
    if (trimmed(buildFragmentString(group, 0)) == trimmed(text)) {
      code = vcUnique;
      field = first->recordField;
      return 1;
    }
  }
  return 0;
}

int Vue::checkExist(Record& rec, VueCode& code, int& field) {
  VueRep* rep = body();
  const int lists = static_cast<int>(rep->tableLinks.size());
  for (int t = 1; t < lists; ++t) {
    DataBase* table = pDataBaseAt(t, 1);
    if (!table) continue;
    const std::size_t g = static_cast<std::size_t>(t - 1);
    String exist = g < rep->existGroups.size() ? trimmed(buildFragmentString(rep->existGroups[g], rec)) : String();
    if (exist.length()) {
      if (!table->seekExact(exist, 1)) {
        code = vcRelated;
        field = -1;
        return 1;
      }
      continue;
    }
    const LinkGroup* relation = relateGroup(t);
    if (!relation || relation->empty() || !(*relation)[0]) continue;
    if ((*relation)[0]->has(Link::linkNoExistPosition)) continue;
    String full = trimmed(buildFragmentString(*relation, rec));
    if (full.length()) table->seekExact(full, 1);
  }
  return 0;
}

int Vue::checkRecord(Record& rec, VueCode& code, int& field) {
  const int groups = static_cast<int>(body()->uniqueGroups.size());
  for (int u = 0; u < groups; ++u) {
    if (checkUnique(rec, code, field, u)) return 0;
  }
  if (checkRequired(rec, code, field)) return 0;
  if (checkExist(rec, code, field)) return 0;
  return 1;
}

// The key link of a table: its first written link with a type code.
namespace {
const Link* keyLink(const LinkList& links) {
  for (const Link& link : links) {
    if (!link.has(Link::linkReadOnly) && link.typeCode()) return &link;
  }
  return nullptr;
}

// Client/server mode: the server's rows are read again under each lock, so
// that a row changed elsewhere shows there.
bool isRowChecked() { return CodeBase::isClient() && !Qel::isOdbc; }
}  // namespace

// Puts every table whose row the write will change on that row and locks
// it before any table is written, so that a refused lock or a row that is
// not the record's stops the write before it has changed anything. Answers
// the table that refused, -1 when all are locked; isLocked tells which are.
// Tables that share one open table share its position and its locks: such
// a view locks each table when it writes it.
int Vue::lockRows(Record& rec, int isNew, std::vector<char>& isLocked) {
  VueRep* rep = body();
  const int lists = static_cast<int>(rep->tableLinks.size());
  isLocked.assign(static_cast<std::size_t>(lists), 0);
  std::vector<int> ids;
  for (int s = 0; s < lists; ++s) {
    DataBase* table = pDataBaseAt(s, 0);
    if (!table || !rep->tableLinks[s]) continue;
    for (const int id : ids) {
      if (id == table->dataBaseId()) return -1;
    }
    ids.push_back(table->dataBaseId());
  }
  for (int s = 0; s < lists; ++s) {
    DataBase* table = pDataBaseAt(s, 1);
    if (!table || !rep->tableLinks[s]) continue;
    const Link* key = keyLink(*rep->tableLinks[s]);
    const bool isUpdate = s == 0 ? !isNew : !table->isEof();
    if (key && isUpdate) {
      if (s == 0) {
        String primaryKey = rec.getString(0);
        int none = 0;
        table->skip(primaryKey, none, 1);
      }
      if ((!Qel::isOdometer && panicCheck(0, table, rec.getString(key->recordField))) || !table->lock(0)) {
        for (int t = 0; t < s; ++t) {
          if (isLocked[t]) pDataBaseAt(t, 0)->unlock();
        }
        isLocked.assign(isLocked.size(), 0);
        return s;
      }
      isLocked[s] = 1;
    }
    if (Qel::doUnLink) break;
  }
  return -1;
}

// The primary table's columns the view writes, as its row holds them now.
std::vector<String> Vue::writtenColumns() {
  std::vector<String> row;
  DataBase* table = pDataBaseAt(0, 0);
  if (!table || body()->tableLinks.empty() || !body()->tableLinks[0]) return row;
  for (const Link& link : *body()->tableLinks[0]) {
    if (!link.has(Link::linkReadOnly)) row.push_back(table->getString(link.tableField));
  }
  return row;
}

// The same while the primary table stands on the record; else none.
std::vector<String> Vue::primaryRow(const String& key) {
  DataBase* table = pDataBaseAt(0, 0);
  if (!table || !(trimmed(table->getString(0)) == key)) return std::vector<String>();
  return writtenColumns();
}

// The first failed write of a record is kept until a write of it goes on.
// Where the table read the record again since (it refused the change as
// one made over a row another workstation changed, and said so), that row
// is the one the user was shown.
void Vue::keepFailedWrite(const String& key, const std::vector<String>& readRow) {
  VueRep* rep = body();
  if (rep->failedWrite.key == key) return;
  const std::vector<String> now = primaryRow(key);
  const std::vector<String>& base = now.empty() || now == rep->writingRow ? readRow : now;
  if (base.empty()) return;
  rep->failedWrite = VueRep::FailedWrite{key, base, rep->writingRow};
}

// A write made again after one that failed (the user's Retry) goes on only
// over the row the failed write was made on: another workstation may have
// changed the row meanwhile, and the record's fields would be written over
// that change. Such a write is refused as the data layer refuses a change
// of a row changed elsewhere; the next write goes on from the row as it
// stands now.
int Vue::isRowAsFailedWriteRead(const String& key) {
  VueRep::FailedWrite& failed = body()->failedWrite;
  if (!isRowChecked() || !failed.key.length() || !(failed.key == key)) return 1;
  // The failed write's change may have reached the row since (the table
  // sent it on with a later call): that row is this record's own.
  const std::vector<String> now = writtenColumns();
  const bool isSame = now == failed.read || (!failed.writing.empty() && now == failed.writing);
  failed = VueRep::FailedWrite{};
  if (!isSame) DataBase::tellChangedElsewhere();
  return isSame;
}

// Writes table s of the record; 0 when its row check, lock or append start
// failed, so that nothing of this table was written.
int Vue::writeTable(Record& rec, int s, int isNew, int isLocked) {
  DataBase* table = pDataBaseAt(s, 1);
  if (s == 0 && !isNew && !isLocked) {
    String key = rec.getString(0);
    int none = 0;
    table->skip(key, none, 1);
  }
  int append = s == 0 ? isNew : table->isEof();
  int action = 0;
  int changed = 0;
  int prepared = isLocked;
  table->beginWrite();
  for (const Link& link : *body()->tableLinks[s]) {
    if (link.has(Link::linkReadOnly)) continue;
    if (link.has(Link::linkCopyFrom)) copyField(rec, link);
    if (append && link.typeCode()) {
      if (panicCheck(1, table, rec.getString(link.recordField)) || !table->appendStart()) {
        table->unlock();
        table->endWrite();
        return 0;
      }
      append = 0;
      action = raAdded;
      changed = 1;
    } else if (!prepared) {
      if ((!Qel::isOdometer && panicCheck(0, table, rec.getString(link.recordField))) || !table->lock(0)) {
        table->endWrite();
        return 0;
      }
    }
    prepared = 1;
    switch (link.typeCode()) {
      case Link::linkDate:
      case Link::linkLogical:
      case Link::linkNumeric: {
        const long value = rec.getLong(link.recordField);
        if (s != 0 && !changed && !action) changed = value != table->getLong(link.tableField);
        if (s == 0 || changed) table->setLong(value, link.tableField);
        break;
      }
      case Link::linkCharacter: {
        String text = rec.getString(link.recordField);
        if (s != 0 && !changed && !action) changed = !(text == table->getString(link.tableField));
        if (s == 0 || changed) table->setString(text, link.tableField);
        break;
      }
      case Link::linkScrambled: {
        if (link.has(Link::linkSealed)) {
          if (sealedcolumn::store(*table, link.tableField, rec.getString(link.recordField))) changed = 1;
          break;
        }
        String text = rec.getString(link.recordField);
        table->setString(text.crypt(0), link.tableField);
        break;
      }
      default:
        break;
    }
    if ((s == 0 || changed) && action == 0) action = raChanged;
  }
  if (action == raAdded) table->append();
  if (s == 0 && isRowChecked()) body()->writingRow = writtenColumns();
  // Before the flush the table answers for the append alone: a failed write
  // of an earlier call must not stop this one.
  int isWritten = action == raAdded ? table->isWritten() : 1;
  if (isWritten && (s == 0 || changed)) {
    table->flushTable();
    isWritten = table->isWritten();
  }
  table->unlock();
  table->endWrite();
  // A refused write leaves the form as it is, to be saved again.
  if (!isWritten) return 0;
  if (action) recordAction(rec, static_cast<RecordActionType>(action), s);
  return 1;
}

Record& Vue::write(Record& rec, VueCode& code, int& field, String& key, Window* win) {
  VueRep* rep = body();
  if (rep->isBuffered) return bufferedWrite(rec, code, field);
  code = vcOk;
  if (!checkRecord(rec, code, field)) return rec;
  if (win) {
    Event e(0, 0, reinterpret_cast<LPARAM>(&rec));
    win->doCallBack(evWrite, e);
  }
  const int isNew = rec.isBlank();
  for (const Link& link : rep->autoKeyLinks) {
    if ((Qel::doUnLink && link.recordField != 0) || rec.getString(link.recordField).length()) continue;
    if (key.length()) {
      rec.setString(key, link.recordField);
      continue;
    }
    const std::int16_t broadcast = Qel::doRecordAction;
    Qel::doRecordAction = 0;
    Qel::isOdometer = 1;
    String number = applic() ? applic()->nextNumber(0, rep->isDataSource, 0) : String();
    Qel::isOdometer = 0;
    Qel::doRecordAction = broadcast;
    // Without a number nothing may be written: the key would be empty or
    // one that another record may get too.
    if (number.length() == 0) {
      code = vcNotWritten;
      field = link.table;
      return rec;
    }
    rec.setString(number, link.recordField);
    if (DataBase* table = pDataBaseAt(link.table, 1)) table->goEof();
  }
  std::vector<char> isLocked;
  const String recordKey = trimmed(rec.getString(0));
  const bool isChecked = isRowChecked() && !isNew;
  rep->writingRow.clear();
  const int refused = lockRows(rec, isNew, isLocked);
  // The row as this write read it: under its lock, or as the table held it
  // when the lock was refused.
  const std::vector<String> readRow = isChecked ? primaryRow(recordKey) : std::vector<String>();
  auto failed = [&](int s) -> Record& {
    if (isChecked) keepFailedWrite(recordKey, readRow);
    code = vcNotWritten;
    field = s;
    return rec;
  };
  if (refused >= 0) return failed(refused);
  const int lists = static_cast<int>(rep->tableLinks.size());
  if (!isNew && !isRowAsFailedWriteRead(recordKey)) {
    for (int s = 0; s < lists; ++s) {
      if (isLocked[s]) pDataBaseAt(s, 0)->unlock();
    }
    code = vcNotWritten;
    field = 0;
    return rec;
  }
  for (int s = 0; s < lists; ++s) {
    if (!pDataBaseAt(s, 0) || !rep->tableLinks[s]) continue;
    if (!writeTable(rec, s, isNew, isLocked[s])) return failed(s);
    if (Qel::doUnLink) break;
  }
  rep->failedWrite = VueRep::FailedWrite{};
  return rec;
}

Record& Vue::write(Record& rec, String& key) {
  VueCode code = vcOk;
  int field = 0;
  write(rec, code, field, key, nullptr);
  body()->writeCode = code;
  body()->writeField = field;
  return rec;
}

String Vue::nextCounter(int column, int startIfBlank) {
  DataBase* table = pDataBaseAt(0, 1);
  if (!table) return String();
  table->goTop();
  if (table->isEof() || !table->lockFresh()) return String();
  String value = table->getString(column);
  if (value.length() == 0 && startIfBlank) value = String("2000000000");
  String next(value.length() ? value : String("0"));
  next + 1L;
  String stored(next);
  table->setString(stored, column);
  table->flushTable();
  // A number counts as given only once the table kept this write: one
  // another workstation wrote meanwhile may hold the same value. Read back
  // from the file while the lock is still held.
  const int written = table->isWritten() && table->lockFresh() && table->getString(column) == next;
  table->unlock();
  return written ? next : String();
}
