/*
 * Deletes records from a view's tables, applies the view's delete rule and reorganises the primary
 * table. The rule names another table and an index in which rows depending on a record are sought
 * by its key: okDelete refuses when one exists, while del removes them first if deleteCascade is
 * set. del does not call okDelete, so a caller that wants the refusal must ask beforehand.
 */
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataText.h"
#include "framework/data/Question.h"
#include "framework/data/Vue.h"

namespace {

// A view without links over the delete rule's table, ordered by its index.
Vue ruleView(VueRep& rep) {
  Vue view;
  List paths(1);
  paths.insert(new String(rep.deleteTable));
  view.setDataBases(paths);
  view.body()->indexNumber = rep.deleteIndex;
  return view;
}

// The hourglass for the length of a delete.
class HourGlass {
 public:
  explicit HourGlass(int on) : isOn(on) {
    if (isOn) Qel::setHourGlass(1);
  }
  ~HourGlass() {
    if (isOn) Qel::setHourGlass(0);
  }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;

 private:
  int isOn;
};

}  // namespace

// Without a message id there is no refusal, and the rule table is not even opened.
int Vue::okDelete(Record& rec) {
  VueRep* rep = body();
  if (rep->deleteMessageId == 0) return 1;
  Vue rule = ruleView(*rep);
  String key = rec.getString(0);
  int found = 0;
  rule.seek(key, found);
  if (!found) return 1;
  const String text(rep->deleteMessageId, 1);
  const String title(DataText::noDeletingRecord, 0);
  Question::ask(text.pText(), title.pText(), Question::buttonOk, Question::iconStop);
  return 0;
}

Record Vue::del(Record& rec, int hourGlass) {
  int deleted = 0;
  return del(rec, hourGlass, deleted);
}

// Returns the record to show next and sets deleted only if the row went; in a buffered view that
// means noted for the commit.
Record Vue::del(Record& rec, int hourGlass, int& deleted) {
  VueRep* rep = body();
  deleted = 0;
  if (rep->isBuffered) {
    deleted = 1;
    return bufferedDel(rec);
  }
  HourGlass busy(hourGlass);
  DataBase* table = primary();
  if (!table) return Record();
  const String key = rec.getString(0);
  if (rep->deleteCascade) {
    Vue rule = ruleView(*rep);
    DataBase* dependent = rule.pDataBaseAt(0, 1);
    // Seeks afresh after each deletion until no dependent row is left. If one refuses, those
    // already deleted stay deleted.
    for (;;) {
      String probe(key);
      int found = 0;
      rule.seek(probe, found);
      // A dependent row that cannot be deleted keeps the record too.
      if (!found) break;
      if (!dependent->deleteRecord()) return rec;
    }
  }
  String probe(key);
  int one = 1;
  // The neighbour is loaded while the record's row still exists to step from; then the table goes
  // back to that row.
  table->skip(probe, one, 0);
  Record fresh;
  Record result = loadRecord(fresh, 0, 1000);
  const int atEnd = !inNode(result) || table->isEof();
  probe = key;
  int none = 0;
  table->skip(probe, none, 0);
  // Only the record's own row may go: when its key is gone the table stands
  // elsewhere and nothing is deleted.
  String current = table->getString(0);
  if (key.length() && current == key && table->deleteRecord()) {
    deleted = 1;
    recordAction(rec, raDeleted, 0);
  }
  // Asked for after the deletion, so that the end is taken from the rows that remain.
  if (atEnd) result = goEnd();
  return result;
}

int Vue::index(int reorganise, int purgeBlank, int purgeDuplicates) {
  VueRep* rep = body();
  rep->indexNumber = 0;
  DataBase* table = primary();
  if (!table) return 0;
  const int purged = table->purgeBlankRecords();
  if (reorganise) {
    if (purged) table->pack(purgeBlank, purgeDuplicates);
    rep->indexNumber = 1;
    table->selectIndex(1);
    // Looks only at the view's first row each time, so deleting stops at the first row with text
    // in column 4. A failed delete must end the loop, or the same row would come up forever.
    for (;;) {
      Record current = goBeg();
      if (current.isBlank() || table->getString(4).length()) break;
      int deleted = 0;
      del(current, 1, deleted);
      if (!deleted) break;
    }
  }
  rep->indexNumber = 0;
  table->selectIndex(0);
  return table->pack(purgeBlank, purgeDuplicates);
}
