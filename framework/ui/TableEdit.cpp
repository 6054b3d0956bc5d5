/*
 * Edits one row of the grid in place. A strip window carries a real control for each column that
 * has a control class; it is laid over the row being edited, filled from that row's record and
 * compared with recordLoaded to learn whether the user changed a value. The arrow keys and clicks
 * leave a row through editTryMove, which saves a changed row first and stays put when the save is
 * refused. The result code of the write decides whether the row is kept, asked about or read
 * again. Owner callbacks can destroy the grid, so where a WindowGuard stands it is asked before
 * members are used again.
 */
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Field.h"
#include "framework/ui/FormText.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"

namespace {

constexpr unsigned long kAmount = 0x800000UL;
// The mask covers bits 23 to 31, so kAmount, which is bit 23, also turns the edit option on.
constexpr unsigned long kLookUpStyles = 0xFF800000UL;

// The grid's own texts for a related code that does not exist; the other
// row questions are the record form's.
constexpr int kTextCode = 245, kTitleCode = 244;
constexpr int kExclamation = 1;

// These kinds pass between record and control as text, and kindDate passes as a number. The show,
// compare and save loops skip a control of another kind, so its content neither counts as a change
// nor gets stored.
bool isStripText(unsigned long kind) { return kind == Field::kindTextAlt || kind == Field::kindGrid; }

}  // namespace

// The member is cleared before the old strip closes, so isStripControl already answers 0 for code
// that runs during the close. With edit mode off, the method only takes the old strip down.
void Table::buildStrip() {
  if (editStrip) {
    Box* old = editStrip;
    editStrip = nullptr;
    old->close();
  }
  if (!editMode) return;
  CallBack none;
  Attr stripAttr(this, Rect(), String());
  editStrip = new Box(stripAttr, none);
  if (!editStrip) return;
  Navigator* navigator = parentNavigator();
  // The strip starts out of sight at y -10000 until editMoveGroup places it. Its width starts at
  // -3 because each control adds its own width plus a gap of 3: widths 50 and 80 give -3 + 53 + 83
  // = 133, with no gap after the last.
  Rect strip(0, -10000, -3, 19);
  bool first = true;
  for (Field* f : columns) {
    if (f->classType == 0) continue;
    if (first) strip.x = static_cast<std::int16_t>(f->columnX + 3);
    first = false;
    strip.width = static_cast<std::int16_t>(strip.width + f->attr.rect.width + 3);
    // Columns are placed in grid coordinates, controls relative to the strip. With a first columnX
    // of 20 the strip stands at 23 and that control at 0; a column at 73 gets its control at 53.
    f->attr.rect = Rect(f->columnX - strip.x + 3, 0, f->attr.rect.width, 19);
    f->attr.pParent = editStrip;
    f->attr.caption = String();
    // The control takes the system's part of the style word for itself;
    // the column keeps the whole word, which saving reads again.
    const long controlStyle = f->attr.style;
    Window* control = Window::make(f->classType, f->attr, f->callBack);
    f->attr.style = controlStyle;
    f->pWin = control;
    f->made = 1;
    // A column whose control could not be made keeps a null pWin, which isStripControl rejects, so
    // the later loops pass it by.
    if (!control) continue;
    control->insertCallBack(CallBack(&Table::editKeyDown, this, evKeyDown));
    if (f->lookUpKind()) {
      control->insertCallBack(CallBack(&Table::editLookUpDoubleClick, this, evLButtonDoubleClick));
      control->insertCallBack(CallBack(&Table::editLookUpDoubleClick, this, evRButtonDown));
    }
    if (f->has(Field::flagAutoLookUp)) control->insertCallBack(CallBack(&Table::editLookUpAuto, this, evAutoLookUp));
    if (controlStyle & kLookUpStyles) control->setEditOption(1);
    f->bindOwner();
    if (f->has(Field::flagDisabled)) control->enableWindow(0);
    if (f->has(Field::flagInitialFocus) && navigator) navigator->pWinInitialFocus = control;
  }
  editStrip->moveWindow(strip);
}

// The parent is tested because a set pWin alone does not prove that the control stands in the
// current strip. Without a strip this answers 0 for each column, and editCompareRecord then
// reports no change.
int Table::isStripControl(Field* f) const {
  return editStrip && f->classType != 0 && f->pWin && f->pWin->pParentWindow() == editStrip;
}

// The answer is what the owner leaves in handled; on 0 clickDeleteColumn beeps and deletes
// nothing.
int Table::isEnabled() {
  Event e(0, 0, 0);
  doCallBack(evTableOkEdit, e);
  return e.handled ? 1 : 0;
}

// Painting calls this with force 0, and the test against editStripRow then keeps a repaint from
// reloading the record over what the user is typing. A move passes force 1, since after a scroll
// the same row index can stand for another record. An editRow outside the rows parks the strip out
// of sight.
void Table::editMoveGroup(int force) {
  if (!editStrip) return;
  Rect r = editStrip->getWindowRect();
  if (editRow < 0 || editRow >= rows) {
    r.y = -10000;
    editStrip->moveWindow(r);
    return;
  }
  r.y = static_cast<std::int16_t>(rowsArea.y + editRow * rowHeight);
  if (editRow == editStripRow && !force) return;
  editStripRow = editRow;
  editStrip->moveWindow(r);
  Record row = recordAt(editRow);
  setRecord(row, 1, 1, 0, 0);
}

void Table::setRecord(Record& r, int show, int setLoaded, int, int) {
  record = r;
  if (!editMode) return;
  if (setLoaded) recordLoaded = r;
  if (!show) return;
  // For a blank row the owner is called after record is set and before the controls are filled, so
  // values it puts into record appear in the strip.
  if (r.isBlank()) {
    Event e(0, 0, 0);
    doCallBack(evTableSetRecord, e);
  }
  editShowRecord();
}

void Table::editShowRecord() {
  for (Field* f : columns) {
    if (!isStripControl(f)) continue;
    if (f->kind() == Field::kindDate) {
      f->pWin->setWindowLong(record.getLong(f->fieldIndex));
    } else if (isStripText(f->kind())) {
      f->pWin->setWindowText(record.getString(f->fieldIndex).pText());
    }
  }
}

// Compares what the controls hold now, not record, with the row as loaded; 1 means unchanged.
int Table::editCompareRecord() {
  for (Field* f : columns) {
    if (!isStripControl(f)) continue;
    if (f->kind() == Field::kindDate) {
      // The stored value goes through Date so that both sides are compared as day numbers.
      Date loaded(recordLoaded.getLong(f->fieldIndex));
      if (f->pWin->getWindowLong() != loaded.dayNumber) return 0;
    } else if (isStripText(f->kind())) {
      if (!(f->pWin->getWindowText() == recordLoaded.getString(f->fieldIndex))) return 0;
    }
  }
  return 1;
}

int Table::doCompareRecord() { return editCompareRecord(); }

// 1 means the caller may go on, which includes having nothing to save.
int Table::doSaveRecord() {
  if (!editMode || editCompareRecord()) return 1;
  return editSaveRecord();
}

int Table::doSaveRecordReport(Record& r, VueCode code, int field) { return editSaveRecordReport(r, code, field); }

int Table::editSaveRecord() {
  // The focus is asked first: a refusal ends the save before record is touched.
  if (!Qel::okKillFocus()) return 0;
  for (Field* f : columns) {
    if (!isStripControl(f)) continue;
    if (f->kind() == Field::kindDate) {
      record.setLong(f->pWin->getWindowLong(), f->fieldIndex);
    } else if (isStripText(f->kind())) {
      String text = f->pWin->getWindowText();
      // An amount is stored in the form that decimal gives its number, not as it was typed.
      if (f->attr.style & kAmount) {
        String amount;
        amount.decimal(text.valueLong());
        text = amount;
      }
      record.setString(text, f->fieldIndex);
    }
  }
  WindowGuard guard(this);
  Event e(0, 0, 0);
  doCallBack(evTableSaveRecord, e);
  if (!guard.alive()) return 0;
  // An owner that handles the event has taken over the save: its result is the answer and
  // vue.write is not called.
  if (e.handled) return e.result ? 1 : 0;
  // Each attempt starts from the row as read from the controls, so that a
  // retry does not take a key numbered by the failed attempt for a row of
  // its own.
  const Record typed = record;
  for (;;) {
    VueCode code = vcOk;
    int field = 0;
    String key;
    Record attempt = typed;
    record = vue.write(attempt, code, field, key, nullptr);
    if (code != vcNotWritten) return editSaveRecordReport(record, code, field);
    // The write stopped before it was complete: Retry writes again.
    if (!askRetry(FormText::notSavedText, FormText::problemDetected)) continue;
    return giveUpRow();
  }
}

int Table::askRetry(int textId, int titleId) {
  MessageBeep(0);
  Record answers;
  return Message::make(textId, titleId, Message::kRetry | Message::kCancel, Message::kQuestion, 0, answers) !=
         Message::kAnswerRetry;
}

// Returns 1 when the row may be left and 0 when it must stay. For the codes in the table Retry
// does not write again: it puts the focus on the field at fault and answers 0, so that the user
// can correct it. Cancel answers 1, and so does a code that is not listed.
int Table::editSaveRecordReport(Record& r, VueCode code, int field) {
  struct Question {
    VueCode code;
    int text, title;
  };
  static constexpr Question kQuestions[] = {{vcRequired, FormText::requiredText, FormText::requiredTitle},
                                            {vcUnique, FormText::existsText, FormText::existsTitle},
                                            {vcRelated, kTextCode, kTitleCode},
                                            {vcInvalid, FormText::invalidText, FormText::invalidTitle}};
  if (code == vcOk) {
    if (editStripRow >= 0 && editStripRow < rows) {
      rowBuffer[static_cast<size_t>(editStripRow)] = std::make_unique<Record>(r);
      // A blank recordLoaded means the row was new. drawCell paints nothing for a blank record, so
      // the whole row has to be redrawn now that it has one. The test must come before
      // recordLoaded is replaced.
      if (recordLoaded.isBlank()) {
        Rect row = rowAndCol2Rect(-1, editStripRow);
        Window::updateWindow(&row, 0, 1);
      }
    }
    recordLoaded = r;
    return 1;
  }
  // An owner that has already told the user keeps the row on its field.
  if (code == vcFocusOnly) {
    editSetFocusField(field);
    return 0;
  }
  for (const Question& q : kQuestions) {
    if (q.code != code) continue;
    if (askRetry(q.text, q.title)) return 1;
    editSetFocusField(field);
    return 0;
  }
  // editSaveRecord deals with this code in its own loop, so the branch serves calls through
  // doSaveRecordReport. Retry only keeps the row here; it repeats no write.
  if (code == vcNotWritten) {
    if (!askRetry(FormText::notSavedText, FormText::problemDetected)) return 0;
    return giveUpRow();
  }
  return 1;
}

// Cancel after a write that did not complete gives the row's changes up:
// the row is read again from the tables, so that it shows what they hold.
int Table::giveUpRow() {
  // An emptied slot is read again when the row is next asked for, and the 1 lets a pending move go
  // ahead.
  if (editStripRow >= 0 && editStripRow < rows) rowBuffer[static_cast<size_t>(editStripRow)].reset();
  return 1;
}

void Table::editSetFocusField(int field) {
  for (Field* f : columns) {
    if (f->kind() == Field::kindNone || f->fieldIndex != field || !isStripControl(f)) continue;
    f->pWin->setFocus();
    return;
  }
}

int Table::editTryMove(int n, int beep) {
  if (editCompareRecord()) {
    // An untouched blank row is the end of the list, so moving further down is refused.
    if (record.isBlank() && n > 0) {
      if (beep) MessageBeep(0);
      return 0;
    }
  } else if (!editSaveRecord()) {
    return 0;
  }
  // At the first or last row the view scrolls and editRow stays: with 10 rows, editRow 9 and n 1,
  // the strip remains on row 9 over a new record. That is why editMoveGroup is forced below.
  // Elsewhere editRow moves by n, as from 2 to 5 for a click three rows down.
  if ((editRow == 0 && n < 0) || (editRow == rows - 1 && n > 0)) {
    tryVScroll(n);
  } else {
    editRow = static_cast<std::int16_t>(editRow + n);
  }
  editMoveGroup(1);
  // On a blank row entry begins at the first control that is enabled.
  if (recordAt(editRow).isBlank()) {
    for (Field* f : columns) {
      if (!isStripControl(f) || !f->pWin->isWindowEnabled()) continue;
      f->pWin->setFocus();
      break;
    }
  }
  return 1;
}

// The owner sees the key first, then the parent, and the grid acts only if neither handled it.
// Keys other than the two arrows are swallowed only while editRow lies outside the rows.
void Table::editKeyDown(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled) return;
  if (pParent) {
    e.handled = 0;
    pParent->doCallBack(evKeyDown, e);
    if (!guard.alive() || e.handled) return;
  }
  e.handled = 1;
  if (e.key == VK_UP) {
    editTryMove(-1, 1);
    return;
  }
  if (e.key == VK_DOWN) {
    editTryMove(1, 1);
    return;
  }
  e.handled = (editRow < 0 || editRow >= rows) ? 1 : 0;
}

void Table::editLookUpAuto(Event& e) { doCallBack(evDoLookUp, e); }

void Table::editLookUpDoubleClick(Event& e) { doCallBack(evDoLookUp, e); }

// The outputs stay as the caller set them when the control belongs to no column.
void Table::getLookUpInfo(Window*& control, long& lookUpKind, int& table, int& relateField) {
  for (Field* f : columns) {
    if (f->pWin != control) continue;
    lookUpKind = static_cast<long>(f->lookUpKind());
    table = vue.getDataBaseOfFieldNum(f->fieldIndex);
    relateField = vue.getRelateFieldNumOfDataBase(table);
    return;
  }
}

// While editing, column 0 is the delete column. A click on another row goes through editTryMove,
// so the current row is saved before the strip leaves it.
void Table::clickEditing(int c, int row) {
  if (c == 0) {
    clickDeleteColumn(row);
    return;
  }
  WindowGuard guard(this);
  if (row != editRow) {
    if (recordAt(row).isBlank()) {
      MessageBeep(0);
    } else {
      editTryMove(row - editRow, 1);
    }
  }
  if (!guard.alive()) return;
  Field* f = column(c);
  if (f && isStripControl(f)) f->pWin->setFocus();
}

void Table::clickDeleteColumn(int row) {
  Record rec = recordAt(row);
  if (rec.isBlank() || !isEnabled()) {
    MessageBeep(0);
    return;
  }
  WindowGuard guard(this);
  Event e(0, 0, 0);
  doCallBack(evTableDeleteRow, e);
  // A handled event means the owner has dealt with the deletion, so no question is asked.
  if (!guard.alive() || e.handled) return;
  Record answers;
  if (Message::make(FormText::deleteText, FormText::deleteTitle, Message::kOk | Message::kCancel, kExclamation, 0,
                    answers) != Message::kAnswerOk) {
    return;
  }
  for (;;) {
    if (!guard.alive()) return;
    int deleted = 0;
    vue.del(rec, 1, deleted);
    if (deleted) break;
    // The guard comes first in the condition, so a grid destroyed during del asks no question.
    // Retry makes askRetry answer 0 and the loop deletes again.
    if (!guard.alive() || askRetry(FormText::notDeletedText, FormText::problemDetected)) return;
  }
  if (guard.alive()) updateWindow(nullptr, 1, 1);
}
