/*
 * Hands out and stores the counters kept in the single row of the ODOMETER table. Numeric counters
 * go through nextNumber, which leaves the counting to the view and tries again on failure; text
 * counters go through lockedUpdate, which reads, changes and checks the column under one row lock.
 * Both first make sure that the row exists. The calls share odometerVue, so open has to run before
 * the first of them.
 */
#include "app/documents/CounterService.h"

#include <windows.h>

#include <functional>

#include "app/documents/ServiceText.h"
#include "app/documents/TableLocator.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

constexpr int kCounterCount = 10;

// The links tie field n to column n, which lets the callers use one counter number both as a field
// of the view and as a column of the table.
void openOn(Vue& view, int fieldCount, const String& path) {
  List links(1);
  for (int n = 0; n < fieldCount; ++n) links.insert(new Link(n, Link::linkCharacter, n, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(path));
  view.setDataBases(paths);
}

// A counter table without its row gets a blank one, added under the append
// lock so that two workstations cannot both add it.
int ensureRow(DataBase* table) {
  // The first look is taken without a lock, so the usual case of an existing row costs none. After
  // the lock is granted the table is looked at again, because another workstation may have added
  // the row in between.
  table->goTop();
  if (!table->isEof()) return 1;
  if (!table->lock(1)) return 0;
  table->goTop();
  int ok = 1;
  if (table->isEof()) {
    ok = table->appendStart();
    if (ok) {
      table->append();
      table->flushTable();
    }
  }
  table->unlock();
  table->goTop();
  return ok && !table->isEof();
}

// Locks the first row, reads the column again under the lock and, when
// next gives another value, stores it and reads it back before the lock
// goes. 1 when the row was locked and the value (if any) is in the file.
int lockedUpdate(Vue& view, int column, String& before, const std::function<String(const String&)>& next) {
  DataBase* table = view.pDataBaseAt(0, 1);
  if (!table || !ensureRow(table) || !table->lockFresh()) return 0;
  before = table->getString(column);
  const String stored = next(before);
  int kept = 1;
  // An unchanged value is not written: a blank text counter, or a stored text equal to the old
  // one, passes straight to the check below.
  if (!(stored == before)) {
    String text(stored);
    table->setString(text, column);
    table->flushTable();
    kept = table->isWritten();
  }
  // The row is read afresh before the lock is released, so what is compared is the table's content
  // and not the text just set, and no other station can have counted on meanwhile.
  const int written = kept && table->lockFresh() && table->getString(column) == stored;
  table->unlock();
  return written;
}

}  // namespace

CounterService::CounterService(TableLocator& locator) : locator(locator) {}

void CounterService::tellNoNumber() {
  MessageBeep(0);
  Record none;
  Message::make(text::services::kNumberNotAvailable, text::services::kNumberNotAvailableTitle, Message::kOk,
                Message::kStop, 1, none);
}

void CounterService::open() { openOn(odometerVue, kCounterCount, locator.tablePath(tbl::kOdometer, 0)); }

Vue CounterService::dataSourceCounters() {
  Vue view;
  openOn(view, 1, locator.dataSourcePath + TableLocator::tableName(tbl::kOdometer));
  return view;
}

String CounterService::nextNumber(int counter, int useDataSource, int startIfBlank) {
  if (counter < 0 || counter >= kCounterCount) return String();
  // Without a data source path the request falls back to the local table, even when useDataSource
  // is set.
  const bool fromDataSource = useDataSource && locator.dataSourcePath.length();
  Vue view = fromDataSource ? dataSourceCounters() : odometerVue;
  const int seeded = startIfBlank || counter == col::odometer::kClaimno;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    DataBase* table = view.pDataBaseAt(0, 1);
    // A missing table or row uses up one of the kAttempts tries, just as an empty answer from
    // nextCounter does.
    if (!table || !ensureRow(table)) continue;
    String number = view.nextCounter(counter, seeded);
    if (number.length()) return number;
  }
  return String();
}

String CounterService::takeText(int counter, int& ok) {
  ok = 0;
  if (counter < 0 || counter >= kCounterCount) return String();
  String before;
  ok = lockedUpdate(odometerVue, counter, before, [](const String& value) {
    String next(value);
    return next.length() ? next.increment() : next;
  });
  // A blank counter also answers an empty text, but with ok 1; only ok tells it from a failed
  // update.
  return ok ? before : String();
}

int CounterService::storeText(int counter, const String& value) {
  if (counter < 0 || counter >= kCounterCount) return 0;
  String before;
  return lockedUpdate(odometerVue, counter, before, [&value](const String&) { return value; });
}
