/*
 * Keeps a view's edits in memory until they are written to its tables together.
 * bufferedLoadRecords fills the buffer from the tables, bufferedWrite and bufferedDel change only
 * the buffer and the list of pending deletions, and bufferedCommit replays the deletions first and
 * the changed records after them. Rows are matched by field 0, the key, while fields 1 and 2 flag
 * a record as new and as changed. The isBuffered switch in the shared body sends del and write to
 * the buffer or to the tables, so loading and committing turn it off while they work.
 */
#include <string>
#include <vector>

#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Vue.h"

// Shared by all views and raised for each new record, so that two buffered records do not get the
// same temporary number.
long Vue::bufferedOdometer = 0;

namespace {

constexpr int kNewField = 1;
constexpr int kChangedField = 2;

// Takes a snapshot of the pointers, so that a caller can remove and delete records in its loop
// without upsetting the list's iterator.
std::vector<Record*> records(List& list) {
  std::vector<Record*> found;
  IterList iter;
  iter.pContainer = &list;
  iter.init(1);
  while (auto* rec = static_cast<Record*>(iter.getpObjectPostIterate(1))) found.push_back(rec);
  return found;
}

// The buffered record with the key of rec, null when none has it.
Record* findByKey(List& list, Record& rec) {
  const String key = rec.getString(0);
  for (Record* r : records(list)) {
    if (r->getString(0) == key) return r;
  }
  return nullptr;
}

void removeRecord(List& list, Record* rec) {
  list.remove(rec);
  delete rec;
}

void clearRecords(List& list) {
  for (Record* r : records(list)) removeRecord(list, r);
}

void appendCopy(List& list, Record& rec) {
  if (auto* copy = new Record(rec)) list.insert(copy);
}

}  // namespace

int Vue::commitBuffered() { return body()->isBuffered ? bufferedCommit() : 1; }

void Vue::zap() {
  VueRep* rep = body();
  if (!rep->isBuffered) return;
  clearRecords(rep->buffer);
  clearRecords(rep->pendingDeletes);
  rep->isBufferChanged = 0;
}

// A copied view keeps its rows but marks the non-blank ones new and changed, so that the next
// commit adds them as records of their own. Other views refill the buffer only when changed is
// set. Pending deletions are dropped either way.
void Vue::bufferedLoadRecords(int changed) {
  VueRep* rep = body();
  rep->isBufferChanged = 0;
  clearRecords(rep->pendingDeletes);
  if (rep->isCopy) {
    for (Record* r : records(rep->buffer)) {
      if (r->isBlank()) continue;
      r->setLong(1, kNewField);
      r->setLong(1, kChangedField);
      rep->isBufferChanged = 1;
    }
    return;
  }
  if (!changed) return;
  rep->isBuffered = 0;
  clearRecords(rep->buffer);
  Record rec = goBeg();
  int moved = 1;
  while (!rec.isBlank() && moved) {
    appendCopy(rep->buffer, rec);
    moved = 1;
    rec = goOffSet(rec, moved, 0);
  }
  rep->isBuffered = 1;
}

Record& Vue::bufferedWrite(Record& rec, VueCode& code, int& field) {
  VueRep* rep = body();
  code = vcOk;
  if (!checkRecord(rec, code, field)) return rec;
  rep->isBufferChanged = 1;
  rec.setLong(1, kChangedField);
  if (!rec.isBlank()) {
    // A record the buffer does not hold (the buffer was emptied) is kept as
    // a change of its own, so that the edit is not lost.
    if (Record* held = findByKey(rep->buffer, rec)) {
      *held = rec;
    } else {
      appendCopy(rep->buffer, rec);
    }
    return rec;
  }
  String key("0");
  // The caller's record gets this key too, so writing it again updates the buffered row instead of
  // adding a second one.
  key + (++bufferedOdometer);
  rec.setString(key, 0);
  rec.setLong(1, kNewField);
  appendCopy(rep->buffer, rec);
  return rec;
}

Record Vue::bufferedDel(Record& rec) {
  VueRep* rep = body();
  rep->isBufferChanged = 1;
  // A record still flagged new has no row in the tables, so taking it out of the buffer is enough.
  if (rec.getLong(kNewField) == 0) appendCopy(rep->pendingDeletes, rec);
  int one = 1;
  // Must come before the removal: bufferedGoOffSet looks up its start by key and would count from
  // the last row once this one is gone.
  Record next = bufferedGoOffSet(rec, one, 1);
  if (Record* held = findByKey(rep->buffer, rec)) removeRecord(rep->buffer, held);
  return next;
}

Record Vue::bufferedDoBeg() {
  std::vector<Record*> all = records(body()->buffer);
  return all.empty() ? Record() : *all.front();
}

Record Vue::bufferedDoEnd() {
  std::vector<Record*> all = records(body()->buffer);
  return all.empty() ? Record() : *all.back();
}

// Returns the first row that starts with key, ignoring case, else the first row above it, else the
// last. With rows ADAMS and CLARK, "b" gives CLARK with found 0; an empty key matches the first
// row.
Record Vue::bufferedSeek(const String& key, int& found) {
  found = 0;
  String wanted(key);
  wanted.upper();
  const std::string prefix = wanted.pText();
  std::vector<Record*> all = records(body()->buffer);
  Record* after = nullptr;
  for (Record* row : all) {
    String text = row->getString(body()->searchField);
    text.upper();
    const std::string shown = text.pText();
    if (shown.compare(0, prefix.size(), prefix) == 0) {
      found = 1;
      return *row;
    }
    if (!after && shown > prefix) after = row;
  }
  if (after) return *after;
  return all.empty() ? Record() : *all.back();
}

// Moves n rows from rec, against buffer order when direction is -1; an unknown key starts from the
// last row. From the second of three rows, n = 5 takes one step: n becomes 1, and the answer is
// goEnd() with wrap, a blank record without.
Record Vue::bufferedGoOffSet(Record& rec, int& n, int wrap) {
  const int direction = body()->direction;
  const int m = n * direction;
  std::vector<Record*> all = records(body()->buffer);
  const String key = rec.getString(0);
  int at = -1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->getString(0) == key) {
      at = static_cast<int>(i);
      break;
    }
  }
  const bool found = at >= 0;
  if (!found) at = static_cast<int>(all.size()) - 1;
  const int step = m > 0 ? 1 : -1;
  int steps = 0;
  while (steps < (m > 0 ? m : -m) && at + step >= 0 && at + step < static_cast<int>(all.size())) {
    at += step;
    ++steps;
  }
  Record answer;
  if (steps == (m > 0 ? m : -m)) {
    // A move of 0 asks for the record itself, so an unknown key gives a blank record and not the
    // last row.
    if ((m != 0 || found) && at >= 0) answer = *all[at];
  } else if (wrap) {
    answer = m > 0 ? goEnd() : goBeg();
  }
  n = steps * direction;
  return answer;
}

int Vue::bufferedCommit() {
  VueRep* rep = body();
  Qel::setHourGlass(1);
  // While this is set, del and write would only go back into the buffer.
  rep->isBuffered = 0;
  rep->isBufferChanged = 0;
  int complete = 1;
  for (Record* r : records(rep->pendingDeletes)) {
    int deleted = 0;
    del(*r, 1, deleted);
    String key = r->getString(0);
    int found = 0;
    DataBase* table = pDataBaseAt(0, 1);
    // A row that was not deleted but cannot be found either is already gone, so its entry is
    // dropped; one that still exists stays pending for the next commit.
    if (!deleted && table) {
      table->selectIndex(0);
      found = table->seekExact(key, 1);
      table->selectIndex(rep->indexNumber);
    }
    if (found) {
      complete = 0;
    } else {
      removeRecord(rep->pendingDeletes, r);
    }
  }
  String noKey;
  for (Record* r : records(rep->buffer)) {
    const int isNew = r->getLong(kNewField) != 0;
    const String temporaryKey = r->getString(0);
    // An empty key makes write treat the record as new and draw a real number in place of the
    // temporary one.
    if (isNew) r->setString(String(), 0);
    if (r->getLong(kChangedField) == 0) {
      if (isNew) r->setString(temporaryKey, 0);
      continue;
    }
    write(*r, noKey);
    if (writeCode() != vcOk) {
      // Kept as it was: still new (with its temporary key) and changed.
      if (isNew && r->isBlank()) r->setString(temporaryKey, 0);
      complete = 0;
      continue;
    }
    r->setLong(0, kNewField);
    r->setLong(0, kChangedField);
  }
  rep->isBuffered = 1;
  if (!complete) rep->isBufferChanged = 1;
  Qel::setHourGlass(0);
  return complete;
}
