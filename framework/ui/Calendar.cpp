/*
 * Lets the user pick one date, or several in multi-select mode, from a month grid run by mouse,
 * keys, spin buttons and a button row. The actions that move the selection change dateSelected and
 * call update, which paints at once through paintOver and drawDays; dateDrawn remembers the day
 * last painted, so a move within the month redraws little. ok and clear leave their result in the
 * static members and close the window. begModal, which waits for that, then copies the result into
 * the caller's record.
 */
#include "framework/ui/Calendar.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/Elements.h"
#include "framework/core/Pen.h"
#include "framework/core/Qel.h"
#include "framework/ui/Group.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Recess.h"

// The results are static, so begModal can read them after the modal loop without touching the
// calendar. They are shared by all calendars and keep their values from one use to the next.
int Calendar::retCode = Calendar::kCancelled;
long Calendar::dateRet = Date::kBlank;
List* Calendar::pDateSelects = nullptr;

namespace {

constexpr int kTextTitle = 272;
constexpr int kTextTitleMulti = 273;
constexpr int kTextCellBlank = 35;
constexpr int kTextMonth = 251;
constexpr int kTextWeekday = 264;
constexpr long kPanel = 0xC0C0C0;
constexpr long kWhite = 0xFFFFFF;
constexpr long kDarkGrey = 0x808080;
constexpr long kBlack = 0x000000;
constexpr long kWeekend = 0x00FFFF;
constexpr long kWeekday = 0xFF0000;
constexpr long kSelected = 0x0000FF;
constexpr long kToday = 0x00FF00;
constexpr int kFirstSpinDelay = 600;
constexpr int kSpinRepeat = 100;
// The grid: 7 columns of 22 and 7 rows of 16 from (4, 4); row 0 holds the
// weekday letters, Sunday is column 0.
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 16;
constexpr int kGridOrigin = 4;
// The client area the controls fill: the spin column ends at 210, the
// button row at 183, each with a margin of 4.
constexpr int kClientWidth = 214;
constexpr int kClientHeight = 187;
// A press below this line of a spin button steps back.
constexpr int kSpinMiddle = 21;
// Face code 4 is Helv.
constexpr int kDayFace = 4;
constexpr int kDaySize = 8;

bool sameMonth(const Date& a, const Date& b) {
  int da = 0, ma = 0, ya = 0, db = 0, mb = 0, yb = 0;
  a.getDayMonthYear(da, ma, ya);
  b.getDayMonthYear(db, mb, yb);
  return ma == mb && ya == yb;
}

int dayOf(const Date& d) {
  int day = 0, month = 0, year = 0;
  d.getDayMonthYear(day, month, year);
  return day;
}

// A 16-bit 0x8000 is negative, and compared as an int it would be -32768, not 32768; the cast to
// unsigned makes the comparison work.
bool isMarker(std::int16_t value) { return static_cast<std::uint16_t>(value) == 0x8000; }

}  // namespace

Calendar::Calendar(Attr& attr, CallBack& callBack) : Navigator(*Qel::pApplic()) {
  // Has its counterpart in begModal, which calls activeMdiRestoreFocus when the modal loop is
  // over.
  Qel::activeMdiSaveFocus();
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  Rect r(attr.rect.x, attr.rect.y, 223, 215);
  // The window grows where its caption and frame, measured from the
  // system's metrics, would leave less room than the spin buttons and the
  // button row need.
  RECT need{0, 0, kClientWidth, kClientHeight};
  // Turns the client size into an outer size, moving left and top below zero, hence the
  // differences below. If left is -3 and right 217, the need is 220 and the width of 223 stays.
  AdjustWindowRectEx(&need, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
  r.width = static_cast<std::int16_t>(std::max<int>(r.width, need.right - need.left));
  r.height = static_cast<std::int16_t>(std::max<int>(r.height, need.bottom - need.top));
  // An x of 0x8000 or a y of 0 asks for the default position, each on its own.
  if (isMarker(r.x)) r.x = 220;
  if (r.y == 0) r.y = 150;
  Attr own(*Qel::pApplic(), r, String(kTextTitle, 0), 0, static_cast<long>(WS_POPUP | WS_CAPTION),
           WS_EX_DLGMODALFRAME);
  View::make(own, callBack);
  const Rect client = getClientRect();
  CallBack none;

  Attr titleAttr(this, Rect(4, 4, 164, 17), String());
  pWinTitle = new Recess(titleAttr, none);
  if (pWinTitle) {
    pWinTitle->windowBrush(kPanel, BS_SOLID, 0);
    pWinTitle->windowBkgdColor(kPanel);
    if (Qel::pFontDefault) pWinTitle->fontWindow = *Qel::pFontDefault;
  }

  Attr gridAttr(this, Rect(4, 24, 164, 121), String());
  pWinGrid = new Group(gridAttr, none);
  if (pWinGrid) {
    pWinGrid->windowBrush(kPanel, BS_SOLID, 0);
    pWinGrid->windowBkgdColor(kPanel);
    pWinGrid->insertCallBack(CallBack(&Calendar::gridLButtonDown, this, evLButtonDown));
    pWinGrid->insertCallBack(CallBack(&Calendar::gridLButtonDoubleClick, this, evLButtonDoubleClick));
    pWinGrid->insertCallBack(CallBack(&Calendar::refuseFocus, this, evOkAcceptFocus));
    setKeyDownCallBack(pWinGrid);
  }

  Attr upright(this, Rect(170, 0, 0, 148), String());
  new Recess(upright, none);
  Attr across(this, Rect(0, 148, client.width, 0), String());
  new Recess(across, none);

  // The order must follow the kinds, because eventWndProc finds the held button as
  // pWinSpin[spinKind - 1].
  pWinSpin[0] = makeSpin(kSpinDay, 4, Qel::pBitMapSpinDay, &Calendar::dayLButtonDown);
  pWinSpin[1] = makeSpin(kSpinMonth, 52, Qel::pBitMapSpinMonth, &Calendar::monthLButtonDown);
  pWinSpin[2] = makeSpin(kSpinYear, 100, Qel::pBitMapSpinYear, &Calendar::yearLButtonDown);

  // The row has gaps of 4 and ends level with the spin column: 4 + 57 + 4 = 65 for the second
  // button, 153 + 57 = 210 for the last edge.
  Window* okButton = makeButton(4, 57, 0x80000000L, &Calendar::ok);
  makeButton(65, 40, 0x800, &Calendar::clear);
  makeButton(109, 40, 0x400, &Calendar::today);
  makeButton(153, 57, 0x40000000L, &Calendar::cancel);
  if (okButton) setpWinInitialDefaultButton(okButton);
  pWinInitialFocus = okButton;

  dateToday.today();
  dateSelected = dateToday;
  dateDrawn = dateToday;
  partialPaint = 0;
  multiSelect = 0;
  // The list is made by the first calendar and used again by later ones, so it is emptied here, or
  // the days of an earlier use would come back in begModal.
  if (!pDateSelects) pDateSelects = new List(1);
  clearDateSelects();
  timer.callBack = CallBack(&Calendar::tick, this, evDefault);
}

Calendar::~Calendar() {
  if (timer.active) releaseCapture();
  timer.kill();
}

int Calendar::isA(ClassType t) { return t == ctCalendar || t == ctNavigator || t == ctView ? 1 : 0; }

Window* Calendar::makeSpin(int, int y, BitMap* face, void (Calendar::*press)(Event&)) {
  Attr attr(this, Rect(176, y, 34, 45), String());
  CallBack none;
  auto* spin = new Group(attr, none);
  if (!spin) return nullptr;
  if (face) {
    Rect centred(0x8000, 0, 0, 0);
    spin->setBitMap(*face, centred);
  }
  spin->insertCallBack(CallBack(press, this, evLButtonDown));
  // The second of two quick presses arrives as a double click; without this entry fast clicking
  // would lose steps.
  spin->insertCallBack(CallBack(press, this, evLButtonDoubleClick));
  spin->insertCallBack(CallBack(&Calendar::refuseFocus, this, evOkAcceptFocus));
  spinSetCallBacks(spin);
  return spin;
}

Window* Calendar::makeButton(int x, int width, long kind, void (Calendar::*action)(Event&)) {
  Attr attr(this, Rect(x, 153, width, 30), String(), 0, kind);
  // Given without an event, the button registers it once, for its click.
  CallBack onClick(action, this, evDefault);
  auto* b = new PushButton(attr, onClick);
  if (!b) return nullptr;
  setKeyDownCallBack(b);
  insertSequence(b);
  return b;
}

void Calendar::spinSetCallBacks(Window* spin) {
  if (!spin) return;
  spin->insertCallBack(CallBack(&Calendar::spinLButtonUp, this, evLButtonUp));
  spin->insertCallBack(CallBack(&Calendar::spinMouseDragExit, this, evMouseDragExit));
  setKeyDownCallBack(spin);
}

// Registered for evOkAcceptFocus on the grid and the spin buttons. It leaves the event as it came,
// which keeps the focus off them, and eventWndProc relies on that.
void Calendar::refuseFocus(Event&) {}

void Calendar::setStyle(long style) {
  multiSelect = static_cast<std::int16_t>(style == 1 ? 1 : 0);
  setWindowText(String(multiSelect ? kTextTitleMulti : kTextTitle, 0).pText());
}

void Calendar::setWindowLong(long day) {
  dateSelected = day;
  insertDateSelects();
  update();
}

int Calendar::begModalLookUp(Record& result, List&, String&) {
  // Must come before the loop, since cancel only closes and leaves retCode as it is.
  retCode = kCancelled;
  return begModal(this, result);
}

int Calendar::begModal(Window* w, Record& result) {
  Qel::begModal(w);
  Qel::activeMdiRestoreFocus();
  Record answer;
  // Field 0 holds the single date and the fields from 1 on the days of the list, so three chosen
  // days fill 1 to 3. The record is replaced after a cancel as well; only the return value tells
  // the two apart.
  answer.setLong(dateRet, 0);
  if (pDateSelects) {
    int field = 1;
    for (Date* d : elementsOf<Date>(*pDateSelects)) answer.setLong(d->dayNumber, field++);
  }
  result = answer;
  return retCode;
}

void Calendar::ok(Event&) {
  dateSelected.checkRange();
  dateRet = dateSelected.dayNumber;
  retCode = kChosen;
  close();
}

// In multi-select mode this empties the list and the calendar stays open. Otherwise it ends the
// dialog with kChosen and a blank date, so the caller sees a choice of no date and not a cancel.
void Calendar::clear(Event&) {
  if (multiSelect) {
    clearDateSelects();
    if (hWnd) {
      InvalidateRect(hWnd, nullptr, TRUE);
      UpdateWindow(hWnd);
    }
    return;
  }
  dateRet = Date::kBlank;
  retCode = kChosen;
  close();
}

void Calendar::today(Event&) {
  dateSelected = dateToday;
  update();
}

void Calendar::cancel(Event&) { close(); }

void Calendar::doCancel(Event& e) { cancel(e); }

// In multi-select mode the day reached joins the list, so stepping with the arrow keys collects
// days: from the 10th, VK_DOWN adds the 17th.
void Calendar::moveDay(int n) {
  dateSelected += n;
  insertDateSelects();
  update();
}

// Unlike moveDay, this and moveYear do not add the day reached to the list; they serve to turn to
// another month.
void Calendar::moveMonth(int n) {
  dateSelected.addMonth(n);
  update();
}

void Calendar::moveYear(int n) {
  dateSelected.addYear(n);
  update();
}

void Calendar::insertDateSelects() {
  // Keeps the list empty in single mode and free of duplicates, so removeDateSelects may stop at
  // its first match.
  if (!multiSelect || !pDateSelects || isDateSelects(dateSelected)) return;
  if (auto* copy = new Date(dateSelected.dayNumber)) pDateSelects->insert(copy);
}

void Calendar::removeDateSelects() {
  if (!pDateSelects) return;
  for (Date* d : elementsOf<Date>(*pDateSelects)) {
    if (d->dayNumber != dateSelected.dayNumber) continue;
    pDateSelects->remove(d);
    delete d;
    return;
  }
}

int Calendar::isDateSelects(Date& date) {
  if (!pDateSelects) return 0;
  for (Date* d : elementsOf<Date>(*pDateSelects)) {
    if (d->dayNumber == date.dayNumber) return 1;
  }
  return 0;
}

void Calendar::clearDateSelects() {
  if (!pDateSelects) return;
  pDateSelects->deleteObjects();
  pDateSelects->clear();
}

int Calendar::dayAt(Point& p) {
  // Needed before the division, which rounds towards zero: an x of 1 would give (1 - 4) / 22 = 0
  // and pass as column 0.
  if (p.x < kGridOrigin || p.y < kGridOrigin) return 0;
  const int column = (p.x - kGridOrigin) / kCellWidth;
  const int row = (p.y - kGridOrigin) / kCellHeight;
  if (column > 6 || row < 1 || row > 6) return 0;
  // For a month whose firstDayOfMonth is 3, the point (75, 40) lies in column 71 / 22 = 3 and row
  // 36 / 16 = 2, so the day is 1 - 3 + 7 + 3 = 8. Cells before the 1st or after the last day
  // answer 0. drawDays uses the same formula, and the two must stay in step.
  const int day = 1 - dateSelected.firstDayOfMonth() + (row - 1) * 7 + column;
  return day >= 1 && day <= dateSelected.daysInMonth() ? day : 0;
}

int Calendar::clickedDay(Point& p) {
  const int day = dayAt(p);
  if (!day) return 0;
  int d = 0, month = 0, year = 0;
  dateSelected.getDayMonthYear(d, month, year);
  dateSelected.setDayMonthYear(day, month, year);
  if (multiSelect) {
    if (isDateSelects(dateSelected))
      removeDateSelects();
    else
      insertDateSelects();
  }
  update();
  return day;
}

void Calendar::gridLButtonDown(Event& e) {
  Point p = e.point();
  clickedDay(p);
}

// The first click of the double click has toggled the day already; the
// double click keeps it chosen, also in multi-select mode, and ends with OK.
void Calendar::gridLButtonDoubleClick(Event& e) {
  Point p = e.point();
  const int day = dayAt(p);
  if (!day) return;
  int d = 0, month = 0, year = 0;
  dateSelected.getDayMonthYear(d, month, year);
  dateSelected.setDayMonthYear(day, month, year);
  insertDateSelects();
  Event chosen(0, 0, 0);
  ok(chosen);
}

void Calendar::keyDown(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled) return;
  e.handled = 1;
  Event action(0, 0, 0);
  switch (e.key) {
    case VK_RETURN:
      // Enter goes to whichever button is the default at that moment, and only while the calendar
      // still holds it.
      if (pWinDefaultButton && holds(pWinDefaultButton)) pWinDefaultButton->clicked(action);
      return;
    case VK_ESCAPE: cancel(action); return;
    case VK_PRIOR: moveMonth(-1); return;
    case VK_NEXT: moveMonth(1); return;
    case VK_HOME: today(action); return;
    case VK_LEFT: moveDay(-1); return;
    case VK_UP: moveDay(-7); return;
    case VK_RIGHT: moveDay(1); return;
    case VK_DOWN: moveDay(7); return;
    case VK_DELETE: clear(action); return;
    default: e.handled = 0; return;
  }
}

void Calendar::command(Event& e) {
  e.handled = 1;
  Event action(0, 0, 0);
  switch (static_cast<int>(e.wParam)) {
    case kCommandClear: clear(action); return;
    case kCommandOk: ok(action); return;
    case kCommandCancel: cancel(action); return;
    case kCommandToday: today(action); return;
    default: return;
  }
}

void Calendar::spinLButtonDown(Event& e, int kind) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evLButtonDown, e);
  if (!guard.alive() || e.handled) return;
  spinKind = static_cast<std::int16_t>(kind);
  // With the middle at 21, a press at y 21 still steps forward and one at 22 steps back.
  spinStep = static_cast<std::int16_t>(e.point().y > kSpinMiddle ? -1 : 1);
  spinMove();
  setCapture();
  // The press itself has made one step; the next comes after 600 ms, and from then on tick repeats
  // at 100 ms.
  timer.start(kFirstSpinDelay);
}

void Calendar::dayLButtonDown(Event& e) { spinLButtonDown(e, kSpinDay); }
void Calendar::monthLButtonDown(Event& e) { spinLButtonDown(e, kSpinMonth); }
void Calendar::yearLButtonDown(Event& e) { spinLButtonDown(e, kSpinYear); }

void Calendar::spinLButtonUp(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evLButtonUp, e);
  if (guard.alive() && !e.handled) kill();
}

void Calendar::spinMouseDragExit(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evMouseDragExit, e);
  if (guard.alive() && !e.handled) kill();
}

void Calendar::spinMove() {
  switch (spinKind) {
    case kSpinDay: moveDay(spinStep); return;
    case kSpinMonth: moveMonth(spinStep); return;
    case kSpinYear: moveYear(spinStep); return;
    default: return;
  }
}

void Calendar::tick(Event&) {
  timer.start(kSpinRepeat);
  spinMove();
}

void Calendar::kill() {
  // Noted before the timer is killed, so that the capture is given up only if a spin was running.
  const bool spinning = timer.active != 0;
  timer.kill();
  spinKind = 0;
  if (spinning) releaseCapture();
}

// The spin buttons never hold the focus, so the framework's drag tracking
// does not reach them: the calendar itself stops a held spin when the
// button is released, or the pointer moves, outside the spin being held.
void Calendar::eventWndProc(Event& e) {
  // kill sets spinKind to 0, which means that no spin button is held.
  Window* held = spinKind >= kSpinDay && spinKind <= kSpinYear ? pWinSpin[spinKind - 1] : nullptr;
  if (held && timer.active && (e.message == WM_LBUTTONUP || e.message == WM_MOUSEMOVE)) {
    Point p = e.point();
    if (!held->getWindowRect().pointIn(p)) {
      Event outside = e;
      if (e.message == WM_LBUTTONUP)
        spinLButtonUp(outside);
      else
        spinMouseDragExit(outside);
    }
  }
  WindowGuard guard(this);
  Navigator::eventWndProc(e);
  // Takes the capture back if handling the message lost it during a spin; otherwise a release
  // outside the window would not arrive and the date would run on.
  if (guard.alive() && timer.active && hWnd && GetCapture() != hWnd) setCapture();
}

// Within the shown month only the cells of the old and the new selected day
// are drawn again; another month repaints the whole calendar.
void Calendar::update() {
  if (!hWnd) return;
  // paintOver reads eraseBack to choose between a full and a partial drawing. Both globals belong
  // to the whole framework, so they are put back at the end.
  const std::int16_t savedErase = Qel::eraseBack;
  const std::int16_t savedUpdate = Qel::update;
  Qel::update = 1;
  if (sameMonth(dateSelected, dateDrawn) && pWinGrid) {
    partialPaint = 1;
    Qel::eraseBack = 0;
    Rect all = pWinGrid->getClientRect();
    // Paints before it returns, so partialPaint covers just this one drawing and a later paint of
    // the window draws every day again.
    pWinGrid->updateWindow(&all, 1, 0);
    partialPaint = 0;
  } else {
    Qel::eraseBack = 1;
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
  }
  Qel::eraseBack = savedErase;
  Qel::update = savedUpdate;
}

void Calendar::paintOver(Event& e) {
  WindowGuard guard(this);
  Window::paintOver(e);
  if (!guard.alive()) return;
  if (Qel::eraseBack && !partialPaint) {
    drawTitle();
    drawGrid();
    drawDaysOfWeek();
  }
  drawDays();
}

void Calendar::drawTitle() {
  if (!pWinTitle) return;
  int day = 0, month = 0, year = 0;
  dateSelected.getDayMonthYear(day, month, year);
  pWinTitle->font(0, 0, 0, 0, 0, 0, nullptr);
  pWinTitle->bkgdMode(0);
  pWinTitle->textColor(kBlack);
  char number[16];
  std::snprintf(number, sizeof number, "%d", year);
  Point yearAt(130, 1);
  pWinTitle->textOut(yearAt, number);
  // The month number is added to the base: month 3 takes text 254.
  const String name(kTextMonth + month, 0);
  Point monthAt(4, 1);
  pWinTitle->textOut(monthAt, name.pText());
}

// Each pass draws one upright and one level line, then moves on by a cell. Eight passes from (4,
// 4) end at x 4 + 7 * 22 = 158 and y 4 + 7 * 16 = 116, the fixed ends of the lines.
void Calendar::drawGridBar(long colour, int count, int x, int y) {
  if (!pWinGrid) return;
  pWinGrid->pen(colour, PS_SOLID, 0);
  for (int i = 0; i < count; ++i) {
    Line down(Point(x, 4), Point(x, 116));
    pWinGrid->line(down);
    Line across(Point(4, y), Point(158, y));
    pWinGrid->line(across);
    x += kCellWidth;
    y += kCellHeight;
  }
}

void Calendar::drawGrid() {
  // White runs just inside the left and top of the cells, dark grey just inside the right and
  // bottom (25 and 19, next to the black lines at 26 and 20). Black comes last because the other
  // lines cross it.
  drawGridBar(kWhite, 7, 5, 5);
  drawGridBar(kDarkGrey, 7, 25, 19);
  drawGridBar(kBlack, 8, 4, 4);
}

void Calendar::drawDaysOfWeek() {
  if (!pWinGrid) return;
  pWinGrid->font(0, 0, 0, 0, 0, 0, nullptr);
  pWinGrid->bkgdMode(0);
  pWinGrid->textColor(kBlack);
  for (int column = 0; column < 7; ++column) {
    const String letter(kTextWeekday + column, 0);
    Point at(11 + kCellWidth * column, 6);
    pWinGrid->textOut(at, letter.pText());
  }
}

void Calendar::drawDays() {
  if (!pWinGrid) return;
  int selectedDay = 0, month = 0, year = 0;
  dateSelected.getDayMonthYear(selectedDay, month, year);
  // No cell has day 0, so in multi-select mode the list alone decides what is shown as chosen.
  if (multiSelect) selectedDay = 0;
  const int drawnDay = dayOf(dateDrawn);
  const bool todayShown = sameMonth(dateToday, dateSelected);
  const int todayDay = dayOf(dateToday);
  const int first = dateSelected.firstDayOfMonth();
  const int last = dateSelected.daysInMonth();
  const String blank(kTextCellBlank, 0);
  // Six rows are needed when the 1st falls in column 6: row 6 then starts with 1 - 6 + 35 = 30,
  // and a 31st follows it.
  for (int row = 1; row <= 6; ++row) {
    for (int column = 0; column < 7; ++column) {
      const int day = 1 - first + (row - 1) * 7 + column;
      // Going from the 14th to the 15th draws only these two cells: the old one loses its mark,
      // the new one gets it. In multi-select mode all cells are drawn, as the list may have
      // changed.
      if (partialPaint && !multiSelect && day != selectedDay && day != drawnDay) continue;
      const int x = 11 + kCellWidth * column;
      const int y = 22 + kCellHeight * (row - 1);
      pWinGrid->font(kDayFace, kDaySize, 0, 0, 0, 0, nullptr);
      pWinGrid->bkgdMode(1);
      pWinGrid->bkgdColor(kPanel);
      Point cell(x - 3, y);
      // Wipes the old number first, also in cells outside the month, which then stay empty.
      pWinGrid->textOut(cell, blank.pText());
      if (day < 1 || day > last) continue;
      long colour = (column == 0 || column == 6) ? kWeekend : kWeekday;
      int bold = 0;
      Date shown;
      shown.setDayMonthYear(day, month, year);
      // The choice is tested before today, so a chosen today shows the colour of the selection.
      if (day == selectedDay || (multiSelect && isDateSelects(shown))) {
        colour = kSelected;
        bold = 1;
      } else if (todayShown && day == todayDay) {
        colour = kToday;
        bold = 1;
      }
      pWinGrid->font(kDayFace, kDaySize, bold, 0, 0, 0, nullptr);
      pWinGrid->bkgdMode(0);
      pWinGrid->textColor(colour);
      char number[4];
      std::snprintf(number, sizeof number, "%d", day);
      // Two digits start 3 further left, to stay near the middle of the cell.
      Point at(day >= 10 ? x - 3 : x, y);
      pWinGrid->textOut(at, number);
    }
  }
  pWinGrid->font(kDayFace, kDaySize, 0, 0, 0, 0, nullptr);
  pWinGrid->textColor(kBlack);
  // Must follow the loop, which still needs the old day. Without it the next partial paint would
  // leave this day marked as chosen.
  dateDrawn = dateSelected;
}
