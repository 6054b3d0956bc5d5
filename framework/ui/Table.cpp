/*
 * Shows records in a grid that buffers just the rows in view. makeFields sets up columns and
 * titles, refreshTable lays out the window and sizes rowBuffer, and recordAt fills a slot from vue
 * when it is first asked for. A null slot has not been read yet, while a slot with a blank record
 * is a row without data. vScroll turns the thumb's distance from its parked position into a
 * doTableMove, which jumps to an end or lets tryVScroll shift the buffer. Code that moves the view
 * must shift or empty the slots before it stores the new anchor record.
 */
#include "framework/ui/Table.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Recess.h"

namespace {

constexpr unsigned long kStyleMask = 0xFF000000UL;
constexpr int kTitleEditStyle = 8;

}  // namespace

Table::Table(Attr& attr, CallBack& callBack) : Navigator(attr.pParent) {
  // The table's own bits sit in the top byte of the creator's style. They are taken out here
  // because attr.style is overwritten with the system window's style below.
  const unsigned long style = attr.style ? (attr.style & kStyleMask) : (kFramed | kTopTitles);
  rectWindow = attr.rect;
  attr.winClass = 9;
  attr.style = WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
  createWindow(attr);
  takeStyle(style);
  Font* font = smallFont ? Qel::pFontDefaultSmall : Qel::pFontDefault;
  if (font) fontWindow = *font;
  setColorBkgdSelect(static_cast<long>(GetSysColor(COLOR_ACTIVECAPTION)));
  setColorTextSelect(0xFFFFFF);

  CallBack onTitle(&Table::topTitleClicked, this, evDefault);
  CallBack none;
  Attr topAttr(this, Rect(), String(), 0, static_cast<long>(0x80000000UL));
  topTitleGroup = new Group(topAttr, onTitle);
  Attr bottomAttr(this, Rect(), String(), 0, static_cast<long>(0x80000000UL));
  bottomTitleGroup = new Group(bottomAttr, none);
  Attr frameAttr(attr.pParent, Rect(), String());
  frameRecess = new Recess(frameAttr, none);
  if (Qel::pBrushBkgdSolid) brushWindow = *Qel::pBrushBkgdSolid;
  windowBkgdColor(0xC0C0C0);
  defCallBack(callBack, evDefault);
}

Table::~Table() {
  terminate();
  emptyBuffer();
}

int Table::isA(ClassType t) { return t == ctTable || t == ctNavigator || t == ctView ? 1 : 0; }

Field* Table::column(int c) const {
  if (c < 0 || c >= static_cast<int>(columns.size())) return nullptr;
  return columns[static_cast<size_t>(c)];
}

int Table::columnWidth(int c) const {
  Field* f = column(c);
  return f ? f->attr.rect.width : 0;
}

// With 2 locked columns and hPosition 3, columns 0 and 1 and those from 5 on count as visible,
// while 2 to 4 are scrolled out. The right edge of the window is not considered.
int Table::isColumnVisible(int c) const { return c < lockedColumns || c >= lockedColumns + hPosition; }

int Table::columnEdge(int c) const {
  Field* f = column(c);
  if (!f) return 0;
  // Locked columns ignore the scroll offset. An unlocked column with columnX 100 and hOffset 40
  // starts at 63.
  return f->columnX + 3 - (c < lockedColumns ? 0 : hOffset);
}

void Table::close() {
  // The frame was created in the table's parent, not in the table, so it is closed separately. The
  // member is cleared first, so that a nested call finds null.
  if (frameRecess) {
    Recess* frame = frameRecess;
    frameRecess = nullptr;
    frame->close();
  }
  Window::close();
}

void Table::lockFields(int n) {
  lockedColumns = static_cast<std::int16_t>(n);
  updateWindow(nullptr, 0, 1);
}

void Table::moveWindow(Rect& r) {
  if (r.isEqual(getWindowRect())) return;
  // Only the outer rectangle is stored; refreshTable places the window and its frame from it.
  // While the table is hidden nothing moves until showWindow does the layout.
  rectWindow = r;
  updateWindow(nullptr, 0, 1);
}

void Table::setColorBkgdSelect(long colour) { brushSelect = Brush(colour, 0, 0); }

void Table::setColorTextSelect(long colour) { colorTextSelect = static_cast<COLORREF>(colour); }

void Table::takeStyle(unsigned long s) {
  auto flag = [s](unsigned long bit) { return static_cast<std::int16_t>((s & bit) ? 1 : 0); };
  fitColumns = flag(kFitColumns);
  bottomTitles = flag(kBottomTitles);
  editMode = flag(kEditMode);
  wholeRow = flag(kWholeRow);
  multiSelect = flag(kMultiSelect);
  framed = flag(kFramed);
  smallFont = flag(kSmallFont);
  topTitles = flag(kTopTitles);
}

void Table::setStyle(long style) {
  takeStyle(static_cast<unsigned long>(style));
  updateWindow(nullptr, 0, 1);
}

void Table::setVue(Vue& v) { vue = v; }

Vue Table::getVue() { return vue; }

void Table::showWindow(int show) {
  // The layout is done here directly because updateWindow returns at once while the window is
  // hidden.
  if (show && pParent && pParent->isWindowVisible() && rectWindow.width != 0) {
    editRow = static_cast<std::int16_t>(editMode ? 0 : -3);
    editStripRow = -3;
    refreshTable(0);
  }
  Window::showWindow(show);
  if (frameRecess) frameRecess->showWindow(show && framed);
}

void Table::updateWindow(Rect*, int update, int erase) {
  if (!isWindowVisible()) return;
  editRow = static_cast<std::int16_t>(editMode ? 0 : -3);
  editStripRow = -3;
  if (erase) {
    refreshTable(update);
    return;
  }
  // Without erase the layout stays. The strip controls follow the table's enabled state, except
  // those whose field is disabled or lacks permission, and the emptied buffer makes the rows be
  // read again.
  if (editMode) {
    const int enabled = isEnabled();
    for (Field* f : columns) {
      if (!isStripControl(f) || f->kind() == 0 || f->has(Field::flagNoPermission) || f->has(Field::flagDisabled)) {
        continue;
      }
      f->pWin->enableWindow(enabled);
    }
  }
  emptyBuffer();
  terminate();
  updateTableArea();
}

void Table::command(Event& e) {
  if (static_cast<int>(e.wParam) == kCommandOpenRow) {
    tableDoubleClick(e);
    return;
  }
  e.handled = 0;
}

Record Table::getRecord() { return record; }

Record Table::getRecordLoaded() { return recordLoaded; }

Dictionary Table::getSelectRecords() { return selection; }

Rect Table::getWindowRect() { return rectWindow; }

int Table::okSetFocus() { return 1; }

int Table::setFocus() {
  if (!Qel::okKillFocus()) return 0;
  return takeFocus();
}

Navigator* Table::parentNavigator() const {
  // The walk starts at the parent because the table itself answers to ctNavigator.
  for (Window* w = pParent; w; w = w->pParentWindow()) {
    if (w->isA(ctNavigator)) return static_cast<Navigator*>(w);
  }
  return nullptr;
}

HFONT Table::gridFont() const { return fontWindow.handle(); }

void Table::closeTitleChildren() {
  for (Group* group : {topTitleGroup, bottomTitleGroup}) {
    if (!group) continue;
    for (Window* child : Box::windowsOf(group->children)) child->close();
  }
}

void Table::makeFields(Array& given) {
  fields = given;
  columns.clear();
  for (int i = 0; i < fields.used(); ++i) {
    Object* o = fields.pObjectAt(i);
    if (o && o->isA(ctField)) columns.push_back(static_cast<Field*>(o));
  }
  closeTitleChildren();
  int edge = 0;
  columnCount = 0;
  topTitleHeight = 20;
  bottomTitleHeight = 20;
  // Each column takes its width plus 3: widths 50 and 80 give columnX 0 and 53 and a totalWidth of
  // 139. These values and the title heights must be ready before buildTitles, which places its
  // controls by them.
  for (Field* f : columns) {
    f->columnX = static_cast<std::int16_t>(edge);
    edge += f->attr.rect.width + 3;
    ++columnCount;
    if (f->has(Field::flagOrderButton)) topTitleHeight = 25;
    if (f->has(Field::flagSearchEdit)) {
      bottomTitleHeight = 25;
      // Without bottom titles the search edit goes into the top row, which then needs the greater
      // height.
      if (!bottomTitles) topTitleHeight = 25;
    }
  }
  totalWidth = static_cast<std::int16_t>(edge + 3);
  buildTitles();
  buildStrip();
  int madeControls = editStrip != nullptr;
  for (Field* f : columns) {
    if (f->has(Field::flagOrderButton) || f->has(Field::flagSearchEdit)) madeControls = 1;
  }
  if (madeControls && pParent) {
    for (Field* f : columns) {
      if (f->pWin) pParent->insertSequence(f->pWin);
    }
  }
  updateWindow(nullptr, 0, 1);
}

void Table::buildTitles() {
  CallBack none;
  Navigator* navigator = parentNavigator();
  // Built from last to first, with one control per column in each group. hScrollTitle walks the
  // children backwards and pairs them with columns 0, 1, 2 and so on, so a changed order or an
  // extra control would put titles over the wrong columns.
  for (int c = columnCount - 1; c >= 0; --c) {
    Field* f = column(c);
    const int x = f->columnX + 3;
    const int w = f->attr.rect.width;
    Window* radio = nullptr;
    if (f->has(Field::flagOrderButton)) {
      Attr a(topTitleGroup, Rect(x, 3, w, 19), f->attr.caption);
      radio = new RadioButton(a, none);
      if (radio) radio->insertCallBack(CallBack(&Table::keyDown, this, evKeyDown));
    } else if (f->has(Field::flagSearchEdit) && !bottomTitles) {
      Attr a(topTitleGroup, Rect(x, 3, w, 19), String(), 0, kTitleEditStyle);
      Window* edit = Window::make(ctEdit, a, none);
      if (edit) {
        if (f->has(Field::flagDisabled)) edit->enableWindow(0);
        if (f->lookUpKind()) {
          edit->insertCallBack(CallBack(&Table::editLookUpDoubleClick, this, evLButtonDoubleClick));
          edit->insertCallBack(CallBack(&Table::editLookUpDoubleClick, this, evRButtonDown));
        }
        if (f->has(Field::flagAutoLookUp)) edit->insertCallBack(CallBack(&Table::editLookUpAuto, this, evAutoLookUp));
        f->pWin = edit;
        f->bindOwner();
      }
    } else {
      Attr a(topTitleGroup, Rect(x, 3, w + 1, topTitleHeight == 25 ? 19 : 14), f->attr.caption);
      new Recess(a, none);
    }
    if (f->has(Field::flagSearchEdit) && bottomTitles) {
      Attr a(bottomTitleGroup, Rect(x, 3, w, 19), String(), 0, kTitleEditStyle);
      CallBack onChange(&Table::botTitleEditChange, this, evEditChange);
      Window* edit = Window::make(ctEdit, a, onChange);
      if (edit) {
        edit->insertCallBack(CallBack(&Table::keyDown, this, evKeyDown));
        f->pWin = edit;
        f->bindOwner();
        if (f->has(Field::flagInitialFocus)) {
          if (navigator) navigator->pWinInitialFocus = edit;
          // radio is null unless this column also has an order button.
          if (radio) radio->setCheck(1, 1);
          if (Qel::pStringAutoLookUp) edit->setWindowText(Qel::pStringAutoLookUp->pText());
        }
      }
    } else {
      Attr a(bottomTitleGroup, Rect(x, 3, w + 1, bottomTitleHeight == 25 ? 19 : 14), f->attr.caption);
      new Recess(a, none);
    }
  }
}

void Table::buildPlainTitles() {
  closeTitleChildren();
  CallBack none;
  // Keeps the order of buildTitles, on which hScrollTitle relies.
  for (int c = columnCount - 1; c >= 0; --c) {
    Field* f = column(c);
    for (Group* group : {topTitleGroup, bottomTitleGroup}) {
      Attr a(group, Rect(f->columnX + 3, 3, f->attr.rect.width + 1, 14), f->attr.caption);
      new Recess(a, none);
    }
  }
}

int Table::getTableMaxWidth() {
  // The width needed by the scroll bar, all columns and the frame's 4 pixels on each side.
  const int w = GetSystemMetrics(SM_CXVSCROLL) + totalWidth + (framed ? 8 : 0);
  if (!fitColumns || w == rectWindow.width) return w;
  int stretch = 0;
  for (Field* f : columns) stretch += f->kind() == Field::kindGrid ? 1 : 0;
  if (stretch == 0) return w;
  // The difference is spread over the grid columns, and the last one takes the remainder. With w
  // 410, a table width of 400 and three grid columns, the cuts are 3, 3 and 4; a wider table makes
  // d negative and the columns grow.
  const int d = w - rectWindow.width;
  const int share = d / stretch;
  int left = d;
  int seen = 0;
  int edge = 0;
  for (Field* f : columns) {
    f->columnX = static_cast<std::int16_t>(edge);
    if (f->kind() == Field::kindGrid) {
      ++seen;
      const int cut = seen == stretch ? left : share;
      left -= cut;
      f->attr.rect.width = static_cast<std::int16_t>(f->attr.rect.width - cut);
    }
    edge += f->attr.rect.width + 3;
  }
  // With the new total, the next call finds w equal to the table's width and returns without
  // rebuilding the titles.
  totalWidth = static_cast<std::int16_t>(edge + 3);
  buildPlainTitles();
  return rectWindow.width;
}

void Table::refreshTable(int fromTop) {
  const int wanted = getTableMaxWidth();
  if (rectWindow.width < wanted) {
    Field* first = column(lockedColumns);
    scrollBaseX = first ? first->columnX : 0;
    const int unlocked = columnCount - lockedColumns;
    // The bar counts columns, not pixels: 5 columns with 2 locked give the range 0 to 2.
    setHScrollRangeAndPage(0, unlocked < 2 ? 0 : unlocked - 1, 1);
    hScrolling = 1;
  } else {
    scrollBaseX = 0;
    setHScrollRangeAndPage(0, 0, 0);
    rectWindow.width = static_cast<std::int16_t>(getTableMaxWidth());
    hScrolling = 0;
  }
  Rect r = rectWindow;
  // The frame keeps the outer rectangle and the window lies 4 pixels inside it, so an outer width
  // of 200 leaves 192.
  if (framed) r = Rect(r.x + 4, r.y + 4, r.width - 8, r.height - 8);
  if (frameRecess) {
    Rect frame = rectWindow;
    frameRecess->moveWindow(frame);
  }
  View::moveWindow(r);
  // Read after the move, so that it reflects the new size. A title row that is not shown still
  // takes 4 pixels.
  rowsArea = getClientRect();
  const int top = topTitles ? topTitleHeight : 4;
  rowsArea.y = static_cast<std::int16_t>(rowsArea.y + top);
  rowsArea.height = static_cast<std::int16_t>(rowsArea.height - top - (bottomTitles ? bottomTitleHeight : 4));
  hScrollTitle(topTitles, topTitleGroup, 1);
  hScrollTitle(bottomTitles, bottomTitleGroup, 1);
  // Unless fromTop is set, slot 0 survives as the record from which recordAt finds the other rows
  // again, so the grid stays at its place in the data.
  for (size_t i = fromTop ? 0 : 1; i < rowBuffer.size(); ++i) rowBuffer[i].reset();
  rowHeightAndInset();
  vSetRangeAndPage();
  Window::updateWindow(nullptr, 0, 1);
}

void Table::rowHeightAndInset() {
  int usable = 0;
  if (editMode) {
    rowHeight = 17;
    rowInset = 3;
    usable = rowsArea.height - 3;
  } else {
    TEXTMETRICA tm{};
    HDC dc = GetDC(hWnd);
    HGDIOBJ old = gridFont() ? SelectObject(dc, gridFont()) : nullptr;
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(hWnd, dc);
    rowHeight = static_cast<std::int16_t>(std::max<long>(1, tm.tmHeight + tm.tmExternalLeading));
    rowInset = static_cast<std::int16_t>(tm.tmExternalLeading + tm.tmInternalLeading);
    usable = rowsArea.height - 2 * rowInset;
  }
  rows = static_cast<std::int16_t>(std::max(0, usable / std::max<int>(1, rowHeight)));
  // Spreads the left-over pixels over the rows: 110 usable pixels at height 16 give 6 rows, each
  // then 18 high. The lower limits of 1 prevent a division by zero when the area is too small for
  // a row.
  rowHeight = static_cast<std::int16_t>(std::max(1, usable / std::max<int>(rows, 1)));
  // The top record is taken out before clear would destroy it, and is dropped when no row fits.
  std::unique_ptr<Record> top = rowBuffer.empty() ? nullptr : std::move(rowBuffer[0]);
  rowBuffer.clear();
  rowBuffer.resize(static_cast<size_t>(rows));
  if (rows > 0) rowBuffer[0] = std::move(top);
}

// The bar's page stays inside the half range, so that a page from the
// parked thumb never reaches the end bands.
int Table::barPage() const { return std::min<int>(pageRows, 63); }

void Table::vSetRangeAndPage() {
  // One row less than the grid holds, so that a page keeps one old row in view; a grid of one row
  // still moves by 1.
  pageRows = static_cast<std::int16_t>(std::max(1, rows - 1));
  setVScrollRangeAndPage(0, 128, barPage());
  Event e(0, 0, 0);
  // The thumb parks in the middle of 0 to 128. It shows only the wanted movement, not the place in
  // the data.
  setVScrollPos(64, e);
}

void Table::emptyBuffer() {
  for (auto& slot : rowBuffer) slot.reset();
}

Record& Table::recordAt(int i) {
  // A row out of range answers a shared member that is cleared on each such call, so the reference
  // must not be kept and changes to it are lost.
  if (i < 0 || i >= rows) {
    blank = Record();
    return blank;
  }
  auto& slot = rowBuffer[static_cast<size_t>(i)];
  if (slot) return *slot;
  // The nearest slot holding a record; a blank slot only tells where the
  // view ended, so reading never steps from it.
  int from = -1;
  int endsAt = rows;
  // Searches outwards, the upper neighbour first at each distance. For row 4 with only slots 1 and
  // 5 filled it picks 5 and steps back by one.
  for (int d = 1; d < rows && from < 0; ++d) {
    for (int b : {i - d, i + d}) {
      if (b < 0 || b >= rows || !rowBuffer[static_cast<size_t>(b)]) continue;
      if (rowBuffer[static_cast<size_t>(b)]->isBlank()) {
        if (b < i) endsAt = std::min(endsAt, b);
        continue;
      }
      from = b;
      break;
    }
  }
  Record got;
  if (from >= 0) {
    int n = i - from;
    Record base = *rowBuffer[static_cast<size_t>(from)];
    got = vue.goOffSet(base, n, 0);
    // A changed count means that the view ended before this row was reached, so the row is blank.
    if (n != i - from) got = Record();
  } else if (endsAt > i) {
    Record start = vue.goBeg();
    if (!start.isBlank() && i > 0) {
      int n = i;
      got = vue.goOffSet(start, n, 0);
      if (n != i) got = Record();
    } else if (i == 0) {
      got = start;
    }
  }
  // A blank result is stored too, so the row is not looked up again until its slot is emptied.
  slot = std::make_unique<Record>(got);
  return *slot;
}

int Table::rowOf(Record& r) {
  for (int i = 0; i < rows; ++i) {
    if (recordAt(i).compare(&r) == 0) return i;
  }
  // The row count, one past the last row, means not found. The search reads in the slots it
  // passes.
  return rows;
}

void Table::vScroll(Event& e) {
  // The distance from 64 is the number of rows: 65 is one down, 60 four up. With 80 rows barPage
  // is 63 and a page down lands on 127, inside the end band, so the page test has to come before
  // the end test.
  const int p = getVScrollPos();
  if (editMode) {
    editTryMove(p > 64 ? 1 : -1, 1);
  } else if (std::abs(p - 64) == barPage()) {
    // A page of a grid taller than the bar's middle band is still a page,
    // not a move to an end.
    doTableMove(p > 64 ? pageRows : -pageRows);
  } else {
    doTableMove(p > 112 ? kMoveEnd : (p < 16 ? kMoveBegin : p - 64));
  }
  setVScrollPos(64, e);
}

void Table::doTableMove(int n) {
  if (n == kMoveLastEdit) {
    if (!editMode) return;
    // Each step must reach another row: one that stays where it was (the
    // grid cannot scroll past its last row) ends the walk.
    for (;;) {
      const std::int16_t row = editRow;
      Record before = recordAt(editRow);
      if (!editTryMove(1, 0)) break;
      if (editRow == row && recordAt(editRow).compare(&before) == 0) return;
    }
    editTryMove(-1, 0);
    return;
  }
  if (n == kMoveBegin) {
    // Empties slot 0 as well, which leaves recordAt nothing to step from, so it starts again at
    // goBeg.
    updateWindow(nullptr, 1, 1);
    return;
  }
  if (rows <= 0) return;
  if (n == kMoveEnd) {
    emptyBuffer();
    Record last = vue.goEnd();
    int none = 0;
    last = vue.goOffSet(last, none, 1);
    // The last record goes into the bottom slot, and recordAt fills the rows above by stepping
    // back from it.
    rowBuffer[static_cast<size_t>(rows - 1)] = std::make_unique<Record>(last);
    updateTableArea();
    return;
  }
  tryVScroll(n);
}

void Table::tryVScroll(int n) {
  if (rows <= 0 || n == 0) {
    MessageBeep(0);
    return;
  }
  // The target is counted from the edge the view moves towards, and becomes the new record at that
  // edge: with 10 rows and n 3 it is the third record after slot 9, and ends up in slot 9.
  const int anchor = n > 0 ? rows - 1 : 0;
  Record rec = recordAt(anchor);
  int m = n;
  // A single blank row has no record to step back from, so the last record of the view is taken.
  if (rows == 1 && n < 0 && rec.isBlank()) {
    rec = vue.goEnd();
  } else if (rec.isBlank()) {
    m = 0;
  } else {
    Record r = vue.goOffSet(rec, m, 0);
    // Fewer steps were possible than asked, so the move is shortened and read again from the
    // anchor: asked for 9 with 4 left, n becomes 4. When no step was possible, m is 0 and the test
    // below beeps.
    if (m != 0 && n != 1 && n != -1 && m != n) {
      n = m;
      r = vue.goOffSet(rec, m, 0);
    }
    rec = r;
  }
  // In edit mode one step down is let through even when no record was reached, so that a blank row
  // can come into view at the bottom.
  if (!((n == m && !rec.isBlank()) || (editMode && n == 1))) {
    MessageBeep(0);
    return;
  }
  // The shift must come first: it moves the old anchor record away or empties its slot, and the
  // target is then stored there.
  scrollRows(0, rows, n);
  rowBuffer[static_cast<size_t>(anchor)] = std::make_unique<Record>(rec);
  // A full page sets k to all rows and repaints the whole area. A smaller move shifts the picture
  // instead: n 3 moves it up by three row heights.
  const int k = std::abs(n) == pageRows ? (n < 0 ? rows : -rows) : -n;
  Rect area(rowsArea.x, rowsArea.y + rowInset, rowsArea.width, rows * rowHeight);
  if (editMode || std::abs(k) >= rows) {
    updateTableArea();
    return;
  }
  scrollWindow(area, 0, k * rowHeight);
  UpdateWindow(hWnd);
}

void Table::scrollRows(int first, int count, int n) {
  if (std::abs(n) > pageRows) {
    // A jump beyond a page: only the target record, stored by the caller in
    // the anchor slot, fixes the new page.
    emptyBuffer();
    return;
  }
  // With 5 rows and n 2, slots 2 to 4 move to 0 to 2, and 3 and 4 are left null for recordAt to
  // fill. A move up runs from the bottom, so that no slot is overwritten before it has been moved
  // on.
  if (n > 0) {
    for (int s = first; s < first + n; ++s) rowBuffer[static_cast<size_t>(s)].reset();
    for (int s = first + n; s < first + count; ++s) {
      rowBuffer[static_cast<size_t>(s - n)] = std::move(rowBuffer[static_cast<size_t>(s)]);
    }
  } else if (n < 0) {
    for (int s = first + count - 1; s >= first + count + n; --s) rowBuffer[static_cast<size_t>(s)].reset();
    for (int s = first + count + n - 1; s >= first; --s) {
      rowBuffer[static_cast<size_t>(s - n)] = std::move(rowBuffer[static_cast<size_t>(s)]);
    }
  }
}

void Table::updateTableArea() {
  Rect area(rowsArea.x, rowsArea.y + rowInset, rowsArea.width, rows * rowHeight);
  Window::updateWindow(&area, 1, 1);
}

int Table::titleHeight(Window* group) const { return group == topTitleGroup ? topTitleHeight : bottomTitleHeight; }

void Table::hScrollTitle(int shown, Window* group, int force) {
  if (!group) return;
  const int height = shown ? titleHeight(group) : 4;
  // The title ends with the visible area or with the last column, whichever comes first: an area
  // of 300, a totalWidth of 400 and hOffset 150 give 251.
  const int width = std::min(rowsArea.width + hOffset + 1, totalWidth + 1) - hOffset;
  const int top = group == topTitleGroup ? rowsArea.y - height : rowsArea.y + rowsArea.height;
  Rect place(0, top, width, height);
  group->moveWindow(place);
  // A title that is not shown needs its controls visited only when forced, as refreshTable does,
  // so that they get hidden.
  if (!shown && !force) return;
  std::vector<Window*> kids = Box::windowsOf(group->children);
  int c = 0;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it, ++c) {
    Window* control = *it;
    Field* f = column(c);
    if (!f) break;
    Rect r = control->getWindowRect();
    if (c < lockedColumns) {
      r.x = static_cast<std::int16_t>(f->columnX + 3);
    } else if (isColumnVisible(c)) {
      r.x = static_cast<std::int16_t>(f->columnX - hOffset + 3);
    } else {
      // Scrolled-out controls are parked far to the left, because showWindow below gives every
      // control the same state.
      r.x = -10000;
    }
    control->moveWindow(r);
    control->showWindow(shown);
  }
}
