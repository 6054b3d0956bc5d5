/*
 * Turns keys, clicks and the horizontal bar into a current record, a selection and a column
 * offset. The selection maps a record to a marks record with a 1 for each selected column, so it
 * is tied to records and not to screen rows. Hit testing and cell rectangles both subtract the
 * horizontal offset from the first unlocked column on, and must stay in step with each other.
 */
#include <algorithm>

#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/Table.h"

void Table::keyDown(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled || editMode) return;
  int n = 0;
  switch (e.key) {
    // A page is rows - 1, so one row of the old page stays in view: 9 rows on from a page of 10.
    case VK_PRIOR: n = 1 - rows; break;
    case VK_NEXT: n = rows - 1; break;
    case VK_END: n = kMoveEnd; break;
    case VK_HOME: n = kMoveBegin; break;
    case VK_UP: n = -1; break;
    case VK_DOWN: n = 1; break;
    default: return;
  }
  e.handled = 1;
  if (rows <= 0) return;
  // With no row chosen yet (a list opened on an empty field) the first arrow
  // chooses the first row shown. A blank record is no row, even where it
  // matches the empty places below the last row of a short list.
  const bool none = record.isBlank();
  int i = none ? rows : rowOf(record);
  const bool firstChoice = none && (n == 1 || n == -1);
  // The current record is not among the rows shown, so the view moves and the selection is left
  // alone here.
  if (i == rows && !firstChoice) {
    doTableMove(n);
    return;
  }
  // This also blanks record, so its row had to be looked up before.
  clearSelectRecords();
  i = firstChoice ? 0 : i + n;
  if (i < 0 || i >= rows) {
    doTableMove(n);
    updateTableArea();
  }
  // After a scroll the choice sits at the edge: with 10 rows, Down from row 9 gives 10, the view
  // moves by one and row 9 is chosen. Home and End end up at 0 and 9 in the same way.
  i = std::clamp(i, 0, rows - 1);
  record = recordAt(i);
  insertSelectRecord(record, -1);
  Rect r = rowAndCol2Rect(-1, i);
  Window::updateWindow(&r, 1, 0);
}

int Table::point2RowAndCol(Point& p, int& c, int& row) {
  if (rowHeight <= 0) return 0;
  row = (p.y - rowsArea.y - rowInset) / rowHeight;
  // A point in the inset above the first row counts as row 0.
  if (p.y - rowsArea.y - rowInset < 0 && p.y >= rowsArea.y) row = 0;
  if (p.y < rowsArea.y || row < 0 || row >= rows) return 0;
  int edge = 0;
  // The 3 units between columns belong to no column. Locked columns are tested first, so they win
  // where a slid column lies beneath them: with a locked width of 50 and an offset of 40, column 1
  // starts at 13, yet x 20 still hits column 0.
  for (c = 0; c < columnCount; ++c) {
    if (c == lockedColumns) edge -= hOffset;
    const int width = columnWidth(c);
    if (isColumnVisible(c) && edge <= p.x && p.x < edge + width) return 1;
    edge += width + 3;
  }
  return 0;
}

Rect Table::rowAndCol2Rect(int c, int row) {
  const int top = rowsArea.y + rowInset + row * rowHeight;
  if (c < 0) return Rect(0, top, rowsArea.width, rowHeight);
  Field* f = column(c);
  const int left = (f ? f->columnX : 0) + 6 - (c < lockedColumns ? 0 : hOffset);
  return Rect(left, top, columnWidth(c) - 5, rowHeight);
}

void Table::lButtonDown(Event& e) {
  WindowGuard guard(this);
  setFocus();
  if (!guard.alive()) return;
  Point p = e.point();
  int c = columnCount;
  int row = 0;
  const int hit = point2RowAndCol(p, c, row);
  if (hit && editMode) {
    clickEditing(c, row);
    if (!guard.alive()) return;
  } else if (hit) {
    const bool adds = multiSelect && (e.wParam & (MK_SHIFT | MK_CONTROL));
    if (!adds) clearSelectRecords();
    record = recordAt(row);
    insertSelectRecord(record, c);
    Rect r = rowAndCol2Rect(-1, row);
    Window::updateWindow(&r, 1, 0);
  }
  // The owner also hears of clicks that miss the cells; c is then columnCount.
  Event clicked(0, static_cast<WPARAM>(c), 0);
  doCallBack(evLButtonDown, clicked);
}

void Table::lButtonDoubleClick(Event& e) {
  if (editMode) return;
  Point p = e.point();
  int c = columnCount;
  int row = 0;
  if (!point2RowAndCol(p, c, row)) return;
  Record& rec = recordAt(row);
  if (rec.isBlank()) return;
  record = rec;
  tableDoubleClick(e);
}

Record* Table::pSelectColRecord(Record& r) {
  if (r.isBlank()) return nullptr;
  return static_cast<Record*>(selection.lookupAssoc(&r));
}

void Table::insertSelectRecord(Record& r, int c) {
  if (r.isBlank()) return;
  // Existing marks are extended, so unless whole rows are selected a Ctrl click on a second cell
  // of a row leaves both columns marked.
  Record* marks = pSelectColRecord(r);
  if (!marks) {
    marks = new Record;
    auto* key = new Record(r);
    if (!marks || !key) {
      delete marks;
      delete key;
      return;
    }
    selection.insertAssoc(key, marks);
  }
  // The keyboard and the searches name no column: they select the row.
  if (wholeRow || c < 0) {
    for (int i = 0; i < columnCount; ++i) marks->setLong(1, i);
  } else {
    marks->setLong(1, c);
  }
}

void Table::clearSelectRecords() {
  // The rows to redraw are found while the selection still exists; once it is cleared the lookup
  // would find none.
  for (int i = 0; i < rows; ++i) {
    auto& slot = rowBuffer[static_cast<size_t>(i)];
    if (!slot || slot->isBlank() || !pSelectColRecord(*slot)) continue;
    Rect r = rowAndCol2Rect(-1, i);
    Window::updateWindow(&r, 0, 0);
  }
  selection.clear();
  record = Record();
}

void Table::hScroll(Event&) {
  if (editMode) {
    MessageBeep(0);
    return;
  }
  hPosition = static_cast<std::int16_t>(getHScrollPos());
  const int old = hOffset;
  // The bar counts unlocked columns, and the offset is that column's distance from scrollBaseX:
  // 130 against 50 gives 80. A position past the last column gives 0.
  Field* f = column(hPosition + lockedColumns);
  hOffset = static_cast<std::int16_t>(f ? f->columnX - scrollBaseX : 0);
  hScrollTitle(topTitles, topTitleGroup, 0);
  hScrollTitle(bottomTitles, bottomTitleGroup, 0);
  Rect client = getClientRect();
  Rect slid(scrollBaseX + 4, client.y, client.width - scrollBaseX - 4, client.height);
  if (slid.width <= 0) return;
  scrollWindow(slid, old - hOffset, 0);
  // UpdateWindow paints before it returns, so hPass is set for just that paint and makes it run
  // column by column.
  hPass = 1;
  UpdateWindow(hWnd);
  hPass = 0;
}
