#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/FormText.h"
#include "framework/ui/Message.h"

namespace {

// A region window carries its controls: disabling it would lock the whole
// button bar, so only the controls themselves follow the edit permission.
bool followsPermission(const Field& f) {
  return f.kind() && !f.ownRegion && !f.has(Field::flagNoPermission) && !f.has(Field::flagDisabled);
}

// A radio group is a region (its buttons sit in it) that may also hold a
// value, the index of its checked button, in the record field it names. A
// group on record field 0 (the key) is only one tab stop for its buttons.
bool isValueGroup(const Field& f) { return f.ownRegion && f.kind() == Field::kindIndex && f.fieldIndex != 0; }

// The field's control shows and edits a record field.
bool showsField(const Field& f) { return !f.ownRegion || isValueGroup(f); }

bool holdsValue(const Field& f) {
  const unsigned long k = f.kind();
  return showsField(f) && k && k != Field::kindNone && k != Field::kindDisplay && k != Field::kindGrid;
}

}  // namespace

int Dialog::tableOfField(int fieldIndex) { return vue.body() ? vue.getDataBaseOfFieldNum(fieldIndex) : 0; }

int Dialog::isEnabled() { return ask(evOkEdit); }

int Dialog::isSavable() { return ask(evOkSave); }

void Dialog::setRecord(Record& rec, int show, int asLoaded, int whenBlank, int noEvents) {
  saveWhenBlank = static_cast<std::int16_t>(whenBlank);
  noShowEvents = static_cast<std::int16_t>(noEvents);
  record = rec;
  if (asLoaded) recordLoaded = rec;
  if (show) {
    if (rec.isBlank()) ask(evInitRecord);
    showRecord(0);
  }
  refreshButtons();
}

void Dialog::showTitle() {
  String text = title;
  if (record.isBlank()) text += String(FormText::newRecord, 0);
  titleSuffix = String();
  ask(evShowTitle);
  text += titleSuffix;
  MdiChild::setWindowText(text.pText());
}

void Dialog::showField(Field& f, int isEditable, int dataBaseId) {
  if (!f.pWin) return;
  if (!dataBaseId && followsPermission(f)) f.pWin->enableWindow(isEditable);
  if (!showsField(f)) return;
  if (f.kind() == Field::kindDisplay) {
    Event e(0, 0, reinterpret_cast<LPARAM>(&record));
    doCallBack(evShowField, e);
  }
  f.showValue(record);
  if (holdsValue(f)) hasDataFields = 1;
}

void Dialog::showRecord(int dataBaseId) {
  if (!dataBaseId && !noShowEvents) ask(evShowRecordBegin);
  const int isEditable = isEnabled();
  bool titleShown = false;
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (!f) continue;
    if (dataBaseId && tableOfField(f->fieldIndex) != dataBaseId) continue;
    showField(*f, isEditable, dataBaseId);
    if (hasDataFields && !titleShown) {
      titleShown = true;
      showTitle();
    }
  }
  if (!dataBaseId && !noShowEvents) ask(evShowRecordEnd);
  enableButtons();
  repaintEdited();
}

int Dialog::compareRecord() {
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && showsField(*f) && !f->sameValue(recordLoaded)) return 0;
  }
  if (pTable && !pTable->doCompareRecord()) return 0;
  return ask(evCompareRecord) ? 0 : 1;
}

int Dialog::isBlank() { return record.isBlank() && compareRecord() ? 1 : 0; }

int Dialog::confirm() {
  if (compareRecord()) return 1;
  Record answers;
  const int answer = Message::make(FormText::saveChanges, FormText::recordChanged, Message::kYes | Message::kNo |
                                   Message::kCancel, Message::kQuestion, 0, answers);
  if (answer == Message::kAnswerYes) return saveRecord();
  return answer == Message::kAnswerNo ? 1 : 0;
}

int Dialog::retryNotCompleted(int textId) {
  MessageBeep(0);
  Record answers;
  return Message::make(textId, FormText::problemDetected, Message::kRetry | Message::kCancel, Message::kQuestion, 0,
                       answers);
}

// A write that stopped part-way never lets the caller go on as if the
// record were saved: Retry writes again, Cancel keeps the user in the form
// with the changes still on screen.
int Dialog::saveRecord() {
  for (;;) {
    if (!Qel::okKillFocus()) return 0;
    if (pTable && !pTable->doSaveRecord()) return 0;
    for (int i = 0; i < fields.used(); ++i) {
      auto* f = static_cast<Field*>(fields.pObjectAt(i));
      if (f && showsField(*f)) f->readValue(record);
    }
    const int isNew = record.isBlank();
    Qel::doUnLink = 0;
    Event e(0, 0, 0);
    doCallBack(evValidate, e);
    if (e.handled) return static_cast<int>(e.result);
    doCallBack(evPrepareSave, e);
    VueCode code = vcOk;
    int failField = -1;
    String key;
    Qel::setHourGlass(1);
    Record written = vue.write(record, code, failField, key, this);
    record = written;
    Qel::setHourGlass(0);
    if (code == vcOk) {
      doCallBack(evSaved, e);
      recordLoaded = record;
      saved = 1;
      return e.handled ? 1 : 0;
    }
    if (code != vcNotWritten) return saveRecordReport(record, code, failField);
    if (isNew) settleNewKey(failField);
    if (retryNotCompleted(FormText::notSavedText) != Message::kAnswerRetry) return 0;
  }
}

// A new record whose write stopped after its primary row (at a later table)
// has its key: the key goes on screen, so that writing again completes that
// record instead of adding a second one. The row under the key is the
// record's own only when it holds what the controls show; otherwise (the
// write stopped at the primary table, or the number was taken) the record
// is still new and the key it was given is dropped.
void Dialog::settleNewKey(int stoppedAt) {
  const String key = record.getString(0);
  if (!key.length()) return;
  int here = 0;
  Record stored = vue.goOffSet(record, here, 0);
  bool own = stoppedAt > 0 && stored.getString(0) == key;
  const int primary = vue.dataBaseId();
  for (int i = 0; own && i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && holdsValue(*f) && f->fieldIndex != 0 && tableOfField(f->fieldIndex) == primary) {
      own = f->sameValue(stored) != 0;
    }
  }
  if (!own) {
    record.setString(String(), 0);
    return;
  }
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && f->fieldIndex == 0 && holdsValue(*f)) f->showValue(record);
  }
}

int Dialog::saveRecordReport(Record&, VueCode code, int failField) {
  struct Report {
    int text, title;
  };
  static constexpr Report kReports[] = {{FormText::requiredText, FormText::requiredTitle},
                                        {FormText::existsText, FormText::existsTitle},
                                        {FormText::relatedText, FormText::relatedTitle},
                                        {FormText::invalidText, FormText::invalidTitle}};
  if (code == vcOk) return 1;
  if (code == vcFocusOnly) {
    setFocusField(failField);
    return 0;
  }
  if (code == vcNotWritten) {
    retryNotCompleted(FormText::notSavedText);
    return 0;
  }
  if (code < vcRequired || code > vcInvalid) return 1;
  const Report& r = kReports[code - vcRequired];
  MessageBeep(0);
  Record answers;
  if (Message::make(r.text, r.title, Message::kRetry | Message::kCancel, Message::kQuestion, 0, answers) !=
      Message::kAnswerRetry) {
    return 1;
  }
  setFocusField(failField);
  return 0;
}

void Dialog::setFocusField(int fieldIndex) {
  if (fieldIndex < 0) return;
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (!f || !f->pWin || !showsField(*f) || f->fieldIndex != fieldIndex) continue;
    if (f->kind() == Field::kindNone || !f->kind()) continue;
    f->pWin->setFocus();
    return;
  }
}

int Dialog::doSaveRecord() {
  saved = 1;
  if (!compareRecord()) {
    Event e(0, 0, 0);
    doSave(e);
  }
  return saved;
}

int Dialog::okClose() {
  if (ask(evOkClose)) return 0;
  if (!isMdi || !isSavable() || compareRecord()) return 1;
  if (Window* applic = *Qel::pApplic(); applic && applic->isIconic()) applic->showWindow(1);
  mdiActivate();
  return confirm();
}

void Dialog::doOk(Event& e) {
  if (busy || !pWinOk || !isSavable()) {
    MessageBeep(0);
    return;
  }
  busy = 1;
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evOkClose, e);
  if (!guard.alive()) return;
  if (e.handled) {
    busy = 0;
    return;
  }
  if (!isBlank() || saveWhenBlank) {
    if (!saveRecord()) {
      if (guard.alive()) busy = 0;
      return;
    }
    if (!guard.alive()) return;
  }
  e.handled = 1;
  busy = 0;
  close();
}

void Dialog::doCancel(Event& e) {
  if (!isMdi) return;
  if (!pWinCancel) {
    MessageBeep(0);
    return;
  }
  e.handled = 0;
  doCallBack(evOkClose, e);
  if (e.handled) return;
  if (!isSavable() || confirm() == 1) {
    e.handled = 1;
    close();
  }
}

void Dialog::doSave(Event&) {
  if (!pWinSave || !isSavable()) {
    saved = 1;
    MessageBeep(0);
    return;
  }
  saved = record.isBlank() ? 0 : 1;
  if (isBlank() && !saveWhenBlank) return;
  saved = 0;
  if (saveRecord()) showRecord(0);
}

// The new record's first field takes the focus from the Add button, so that
// what is typed next goes into the record.
void Dialog::doAdd(Event& e) {
  WindowGuard guard(this);
  doCallBack(evDoAdd, e);
  if (!guard.alive()) return;
  if (!e.handled) {
    MessageBeep(0);
    return;
  }
  focusFirstField();
}

void Dialog::focusFirstField() {
  Window* focus = Qel::pWinFocus;
  if (focus && holds(focus) && !focus->isA(ctPushButton)) return;
  List order = getSequence(this);
  for (Window* control : Box::windowsOf(order)) {
    if (control->isA(ctPushButton) || !control->okSetFocus() || !control->okAcceptFocus()) continue;
    control->setFocus();
    return;
  }
}

// The form closes only once the row is gone; a delete that did not happen
// is offered again or leaves the user in the form.
void Dialog::doDelete(Event& e) {
  if (!pWinDelete || record.isBlank() || !isSavable()) {
    MessageBeep(0);
    return;
  }
  if (!vue.body() || !vue.okDelete(record)) return;
  e.handled = 0;
  doCallBack(evOkDelete, e);
  if (e.handled) return;
  Record answers;
  if (Message::make(FormText::deleteText, FormText::deleteTitle, Message::kOk | Message::kCancel, 1, 0, answers) !=
      Message::kAnswerOk) {
    return;
  }
  WindowGuard guard(this);
  doCallBack(evDoDelete, e);
  if (!guard.alive()) return;
  for (;;) {
    int deleted = 0;
    vue.del(record, 1, deleted);
    if (deleted) break;
    if (retryNotCompleted(FormText::notDeletedText) != Message::kAnswerRetry) return;
  }
  doCallBack(evDeleted, e);
  if (guard.alive()) close();
}

void Dialog::askAndDo(CallBackEvent question, CallBackEvent action) {
  Event e(0, 0, 0);
  doCallBack(question, e);
  if (!e.handled) {
    MessageBeep(0);
    return;
  }
  doCallBack(action, e);
}

void Dialog::doCopy(Event&) { askAndDo(evOkCopy, evDoCopy); }
void Dialog::doMulti(Event&) { askAndDo(evOkMulti, evDoMulti); }
void Dialog::doIncomplete(Event&) { askAndDo(evOkIncomplete, evDoIncomplete); }
void Dialog::doCorrect(Event&) { askAndDo(evOkCorrect, evDoCorrect); }
void Dialog::doArchive(Event&) { askAndDo(evOkArchive, evDoArchive); }
void Dialog::doSend(Event&) { askAndDo(evOkSend, evDoSend); }
void Dialog::doCpp(Event&) { askAndDo(evOkCpp, evDoCpp); }

void Dialog::doPutDefault(Event&) {
  if (!ask(evDoPutDefault)) MessageBeep(0);
}

void Dialog::doFind(Event&) {
  if (!pWinFind) {
    MessageBeep(0);
    return;
  }
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && f->pWin && holdsValue(*f)) {
      f->pWin->setFocus();
      break;
    }
  }
  ask(evDoFind);
}
