/*
 * Moves a table to the record matching typed text, and reloads its rows when records change. Typed
 * text arrives through setConvergeText or botTitleEditChange, which put the view's node key before
 * it, seek the record, select it and let placeFound build a page around it. Change notices arrive
 * through recordAction, which drops those that do not concern the table and otherwise calls
 * refresh. That registers refreshIdle as an idle callback, which compares one buffered row per
 * call with the data and stops at the first difference or after the last row.
 */
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/VueRep.h"
#include "framework/ui/Box.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/Table.h"

namespace {

// Width of the fixed part of a two-part search key whose column the view
// does not know.
constexpr unsigned kFixedKeyWidth = 30;

// The fixed part fills the primary table's column of its record field, so
// that the typed part lands where the index key's next column starts.
unsigned fixedPartWidth(Vue& vue, int recordField) {
  // Only the first link list is searched. An empty or null list, a field without a link, or a
  // length of zero or less gives the default width.
  VueRep* rep = vue.body();
  if (rep->tableLinks.empty() || !rep->tableLinks[0]) return kFixedKeyWidth;
  for (const Link& link : *rep->tableLinks[0]) {
    if (link.recordField != recordField) continue;
    const int length = vue.getLength(link.tableField, 0);
    if (length > 0) return static_cast<unsigned>(length);
  }
  return kFixedKeyWidth;
}

}  // namespace

void Table::placeFound(Record& found) {
  emptyBuffer();
  if (rows <= 0) return;
  // With 10 rows n is -4: the page starts four records earlier and the found record lands in the
  // fifth row, if that many records precede it.
  int n = -((rows - 1) / 2);
  Record top = vue.goOffSet(found, n, 1);
  rowBuffer[0] = std::make_unique<Record>(top);
  updateTableArea();
}

void Table::searchOnField(int recordField) {
  // A view that has tables keeps its search field; the call then changes nothing.
  if (vue.body()->tables.empty()) vue.body()->searchField = recordField;
}

void Table::setConvergeText(String& text) {
  if (text.length() == 0) return;
  // The first column with the search flag decides the search field; later ones are not looked at.
  for (Field* f : columns) {
    if (!f->has(Field::flagSearchEdit)) continue;
    searchOnField(f->fieldIndex);
    break;
  }
  String key = vue.body()->nodeKey + text;
  int found = 0;
  record = vue.seek(key, found);
  if (!found) return;
  insertSelectRecord(record, -1);
  placeFound(record);
}

int Table::columnOfControl(Window* control) const {
  if (!control) return -1;
  for (int c = 0; c < columnCount; ++c) {
    if (column(c)->pWin == control) return c;
  }
  return -1;
}

Window* Table::bottomTitleOf(int c) {
  if (!bottomTitleGroup || c < 0) return nullptr;
  std::vector<Window*> kids = Box::windowsOf(bottomTitleGroup->children);
  // The title windows run against the column order: with 5 columns, column 0 is child 4 and column
  // 4 is child 0.
  const int k = columnCount - 1 - c;
  if (k < 0 || k >= static_cast<int>(kids.size())) return nullptr;
  return kids[static_cast<size_t>(k)];
}

void Table::botTitleEditChange(Event& e) {
  // The edit whose text changed is the one being typed in: only a focused
  // text field holds a system edit.
  int c = columnOfControl(e.pWin());
  // When the event's window belongs to no column, the focused window is tried, then the first
  // column whose edit is being edited.
  if (c < 0) c = columnOfControl(Qel::pWinFocus);
  if (c < 0) {
    for (int i = 0; i < columnCount && c < 0; ++i) {
      Window* w = column(i)->pWin;
      if (w && w->isA(ctEdit) && static_cast<Edit*>(w)->isEditing()) c = i;
    }
  }
  if (c < 0) return;
  Window* ctl = column(c)->pWin;
  Window* left = bottomTitleOf(c - 1);
  String prefix;
  unsigned pad = 0;
  // The fixed part of the key comes from the current record, so it must be read before the seek
  // replaces that record.
  for (Field* f : columns) {
    if (!f->has(Field::flagSearchSplitAlt)) continue;
    prefix = record.getString(f->fieldIndex);
    prefix.trim();
    pad = fixedPartWidth(vue, f->fieldIndex);
    break;
  }
  if (column(c)->has(Field::flagSearchSplit)) {
    if (left) left->setWindowText(prefix.pText());
    // With a width of 5 a prefix of two characters is filled to five, and the typed text starts at
    // the sixth.
    prefix.pad(pad);
  } else {
    prefix = String();
  }
  const int k = columnCount - 1 - c;
  // The radio buttons use the same reversed index as the bottom titles. The check is moved only
  // when it differs, and only onto a radio button.
  if (topTitleGroup && topTitleGroup->getCheckAt() != k) {
    std::vector<Window*> kids = Box::windowsOf(topTitleGroup->children);
    if (k < static_cast<int>(kids.size()) && kids[static_cast<size_t>(k)]->isA(ctRadioButton)) {
      topTitleGroup->setCheckAt(k, 1);
    }
  }
  String typed = ctl->getWindowText();
  // Empty text still updates the titles above, but starts no search.
  if (typed.length() == 0) return;
  searchOnField(column(c)->fieldIndex);
  String key = vue.body()->nodeKey + prefix + typed;
  int found = 0;
  Record r = vue.seek(key, found);
  // Typing that leads to the same record again leaves the selection and the rows as they are.
  if (r.compare(&record) == 0) return;
  clearSelectRecords();
  record = r;
  insertSelectRecord(record, -1);
  bool shown = false;
  // A record already in a buffered row is selected where it stands, so the page does not jump
  // while the user types.
  for (auto& slot : rowBuffer) {
    if (slot && !slot->isBlank() && slot->compare(&record) == 0) shown = true;
  }
  if (!shown) {
    placeFound(record);
    return;
  }
  updateTableArea();
}

void Table::topTitleClicked(Event&) {
  if (!topTitleGroup) return;
  const int checked = topTitleGroup->getCheckAt();
  if (checked < 0) return;
  Field* f = column(columnCount - 1 - checked);
  if (!f) return;
  // The chosen column's field carries the index number in parentRegion; the old selection is
  // dropped before the view is shown in the new order.
  vue.body()->indexNumber = f->parentRegion;
  clearSelectRecords();
  updateWindow(nullptr, 1, 1);
}

void Table::recordAction(String& key, RecordActionType type, int dataBaseId) {
  switch (type) {
    case raAdded:
      if (dataBaseId == vue.dataBaseId()) refresh();
      return;
    case raChanged:
      for (int row = 0; row < rows; ++row) {
        // One affected row is enough, because a refresh goes over the whole page. The database
        // number is not compared here, unlike for added and deleted records.
        if (vue.recordAffected(recordAt(row), key)) {
          refresh();
          return;
        }
      }
      return;
    case raDeleted: {
      if (dataBaseId != vue.dataBaseId()) return;
      for (auto& slot : rowBuffer) {
        if (slot && slot->getString(0) == key) {
          refresh();
          return;
        }
      }
      return;
    }
    default:
      return;
  }
}

void Table::refresh() {
  // Unsaved edits in the buffer take precedence: reloading now would overwrite them.
  if (editMode && vue.body()->isBufferChanged) return;
  idleRow = 0;
  // Ending a running pass first keeps the table to one idle callback at a time.
  terminate();
  idleRecord = Record();
  Window* applic = *Qel::pApplic();
  if (!applic) return;
  idleCallBack = applic->insertCallBack(CallBack(&Table::refreshIdle, this, evIdle));
  Qel::onIdle = 1;
}

void Table::terminate() {
  if (!idleCallBack) return;
  // The callback is not freed here; it loses its object and the table forgets it, so calling this
  // twice does no harm.
  idleCallBack->pObject = nullptr;
  idleCallBack = nullptr;
}

void Table::refreshIdle(Event&) {
  if (rows <= 0 || idleRow >= rows) {
    terminate();
    return;
  }
  const size_t at = static_cast<size_t>(idleRow);
  if (idleRow > 0) {
    int t = 1;
    Record before = recordAt(idleRow - 1);
    idleRecord = vue.goOffSet(before, t, 0);
    // With no next record the pass ends, but the comparison below still runs, so a row that has
    // disappeared is still noticed.
    if (t == 0 || idleRecord.isBlank()) terminate();
  } else {
    Record old = rowBuffer[0] ? *rowBuffer[0] : Record();
    // A buffered view is reloaded from its tables first; a view that is not
    // buffered stays so.
    if (editMode && vue.body()->isBuffered && !vue.body()->isBufferChanged) vue.bufferedLoadRecords(1);
    if (rowBuffer[0] && rowBuffer[0]->getString(0).length() != 0) {
      Record s = vue.goBeg();
      int t = 1;
      s = vue.goOffSet(s, t, 0);
      // If the old top row is now the second record, a blank record is set, which the code below
      // replaces with the first record. Otherwise an offset of 0 reads the old top again.
      if (t == 1 && s.compare(&old) == 0) {
        idleRecord = Record();
      } else {
        t = 0;
        idleRecord = vue.goOffSet(old, t, 0);
      }
    } else {
      idleRecord = vue.goBeg();
    }
  }
  Record current = recordAt(idleRow);
  if (idleRecord.changed(&current)) {
    // Only the top row is replaced here, before the window is updated.
    if (idleRow == 0) {
      rowBuffer[at].reset();
      if (idleRecord.isBlank()) idleRecord = vue.goBeg();
      rowBuffer[at] = std::make_unique<Record>(idleRecord);
    }
    terminate();
    updateWindow(nullptr, 0, 1);
    return;
  }
  ++idleRow;
  if (idleRow >= rows) terminate();
}
