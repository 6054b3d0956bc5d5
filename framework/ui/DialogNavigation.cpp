/*
 * Moves the form through the records of its view, re-reads the shown record after data changes,
 * and answers lookups. A move replaces record and recordLoaded together, but only after confirm()
 * has settled unsaved edits; atBeg and atEnd remember that an end was reached. A re-read takes two
 * steps: refresh() queues a callback on the application window, and refreshIdle() does the reading
 * on the idle event.
 */
#include <memory>

#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"

namespace {

// Calls f with every window of a list that does not own them.
template <class F>
void forEachWindow(List& list, F f) {
  std::unique_ptr<Iter> iter(list.newIter());
  if (!iter) return;
  // The container must be set before init(). The list may hold only windows, because the cast in
  // the loop is unchecked.
  iter->pContainer = &list;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) f(static_cast<Window*>(o));
}

// The application window may have dropped its callbacks (when it closes):
// a pending re-read is only touched while its callback is still listed.
bool listed(CallBack* callBack) {
  // Only addresses are compared, so a callback that is already gone is never dereferenced here.
  Window* applic = *Qel::pApplic();
  if (!applic || !callBack) return false;
  bool found = false;
  std::unique_ptr<Iter> iter(applic->callbacks.newIter());
  if (!iter) return false;
  iter->pContainer = &applic->callbacks;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) found = found || o == callBack;
  return found;
}

// Steps for doTableMove(), the same call that takes -1 and 1 from doPrior() and doNext().
constexpr int kGridFirst = -10000;
constexpr int kGridLast = 10000;

}  // namespace

void Dialog::moveToEnd(int toEnd) {
  Window* button = toEnd ? pWinLast : pWinFirst;
  if (!button) {
    MessageBeep(0);
    return;
  }
  // hasDataFields is set once showField() has shown a value field; without one, the buttons move
  // the table's rows instead of the form's record.
  if (!hasDataFields && pTable) {
    pTable->doTableMove(toEnd ? kGridLast : kGridFirst);
    return;
  }
  if (toEnd ? atEnd : atBeg) {
    MessageBeep(0);
    return;
  }
  if (!confirm()) return;
  const Record before = record;
  record = toEnd ? vue.goEnd() : vue.goBeg();
  recordLoaded = record;
  const int empty = record.isBlank();
  // A blank result counts as both ends: when goEnd() finds nothing, atEnd becomes 1 and atBeg
  // takes empty, also 1.
  atBeg = static_cast<std::int16_t>(toEnd ? empty : 1);
  atEnd = static_cast<std::int16_t>(toEnd ? 1 : empty);
  if (empty) ask(evInitRecord);
  Record previous = before;
  if (record.compare(&previous) != 0) {
    showRecord(0);
    return;
  }
  enableButtons();
  MessageBeep(0);
}

void Dialog::doFirst(Event&) { moveToEnd(0); }

void Dialog::doLast(Event&) { moveToEnd(1); }

void Dialog::doPrior(Event&) {
  // Tested before the button, so a table form moves its rows even without a Prior button.
  if (!hasDataFields && pTable) {
    pTable->doTableMove(-1);
    return;
  }
  if (!pWinPrior || atBeg) {
    MessageBeep(0);
    return;
  }
  moveRecord(-1);
}

void Dialog::doNext(Event&) {
  if (!hasDataFields && pTable) {
    pTable->doTableMove(1);
    return;
  }
  if (!pWinNext || atEnd) {
    MessageBeep(0);
    return;
  }
  moveRecord(1);
}

void Dialog::moveRecord(int n) {
  if (record.isBlank()) {
    MessageBeep(0);
    return;
  }
  atBeg = 0;
  atEnd = 0;
  int offset = n;
  Record moved = vue.goOffSet(record, offset, 1);
  if (!confirm()) return;
  // No difference from the current record means the step led nowhere: with n = -1 atBeg becomes 1,
  // and the next doPrior() beeps without reading.
  if (moved.compare(&record) != 0) {
    record = moved;
    recordLoaded = record;
    showRecord(0);
    return;
  }
  (n < 0 ? atBeg : atEnd) = 1;
  enableButtons();
  MessageBeep(0);
}

void Dialog::terminate() {
  // The callback stays in the application's list; only its link to this form is cut.
  if (pIdleCallBack && listed(pIdleCallBack)) pIdleCallBack->pObject = nullptr;
  pIdleCallBack = nullptr;
}

void Dialog::refresh() {
  // Dropping the earlier callback first leaves this form at most one live re-read, however often
  // refresh() runs.
  terminate();
  if (!ask(evRefresh) && pTable) pTable->refresh();
  forEachWindow(tables, [](Window* w) { w->refresh(); });
  Window* applic = *Qel::pApplic();
  if (!applic) return;
  pIdleCallBack = applic->insertCallBack(CallBack(&Dialog::refreshIdle, this, evIdle));
  Qel::onIdle = 1;
}

// Changes in progress are never overwritten; a record that is gone leaves
// the old values on screen.
void Dialog::refreshIdle(Event&) {
  terminate();
  if (recordLoaded.isBlank() || !compareRecord()) return;
  int offset = 0;
  Record again = vue.goOffSet(recordLoaded, offset, 0);
  if (again.compare(&recordLoaded) != 0) return;
  if (again.isBlank() || !again.changed(&recordLoaded)) return;
  setRecord(again, 1, 1, 0, 0);
}

void Dialog::recordAction(String& name, RecordActionType type, int dataBaseId) {
  if (pTable) pTable->recordAction(name, type, dataBaseId);
  forEachWindow(tables, [&](Window* w) { w->recordAction(name, type, dataBaseId); });
  if (recordLoaded.isBlank() || !vue.body()) return;
  int affected = 0;
  if (type == raChanged) {
    affected = vue.recordAffected(recordLoaded, name);
  } else if (type == raDeleted) {
    // A deletion matters only in the primary table and only when the key in field 0 matches.
    affected = dataBaseId == vue.dataBaseId() && recordLoaded.getString(0) == name;
  }
  if (affected) refresh();
}

void Dialog::getLookUpInfo(Window*& pWin, long& linkFlags, int& dataBaseId, int& relatedField) {
  pWin = getpWinMdiFocus();
  linkFlags = 0;
  dataBaseId = 0;
  relatedField = 0;
  if (!pWin) return;
  if (Field* f = fieldOf(pWin)) {
    linkFlags = static_cast<long>(f->lookUpKind());
    if (vue.body()) {
      dataBaseId = vue.getDataBaseOfFieldNum(f->fieldIndex);
      relatedField = vue.getRelateFieldNumOfDataBase(dataBaseId);
    }
  }
  // The table is asked only when the focused field offers no lookup of its own.
  if (!linkFlags && pTable) pTable->getLookUpInfo(pWin, linkFlags, dataBaseId, relatedField);
}

// The caller's own Event is passed on, so the document's answer returns in it.
void Dialog::lookUpAuto(Event& e) { doCallBack(evDoLookUp, e); }

void Dialog::lookUpDoubleClick(Event& e) { doCallBack(evDoLookUp, e); }
