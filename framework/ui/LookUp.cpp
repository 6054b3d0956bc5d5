/*
 * Builds a modal window around a record grid, lets the user choose and hands the choice back
 * through static results. The constructor makes grid and buttons, makeFields then sizes everything
 * to the grid's columns, and begModalLookUp resets the results and runs the modal loop. Each
 * button handler fills the results and ends in answer, which sets the code and closes the window.
 * begModal copies the results out after the loop.
 */
#include "framework/ui/LookUp.h"

#include <algorithm>
#include <memory>

#include "framework/core/Iter.h"
#include "framework/core/MdiClient.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Recess.h"
#include "framework/ui/Table.h"

// The results are static so that they can still be read when the window is gone. They serve one
// pick list at a time: begModalLookUp replaces what the previous one left.
int LookUp::retCode = LookUp::kAnswerCancel;
Record* LookUp::pRecord = nullptr;
List* LookUp::pList = nullptr;

namespace {

constexpr int kTextTitle = 720;
constexpr int kButtonHeight = 30;
// The space between the pick list and the field it serves.
constexpr int kFieldGap = 2;

}  // namespace

LookUp::LookUp(Attr& attr, CallBack& callBack) : Navigator(*Qel::pApplic()) {
  Qel::activeMdiSaveFocus();
  // An x of 0x8000 with y 0 leaves the place to the field that had the focus. The focus has to be
  // saved by the call above before it can be read here.
  if (static_cast<std::uint16_t>(attr.rect.x) == 0x8000 && attr.rect.y == 0) pWinServed = Qel::pWinFocusMdiSave;
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  const int height = attr.rect.height ? attr.rect.height : 235;
  const int left = static_cast<std::uint16_t>(attr.rect.x) == 0x8000 ? 220 : attr.rect.x;
  const int top = attr.rect.y ? attr.rect.y : 150;
  // The options arrive in attr.style and must be taken out before that member is overwritten with
  // the window style below.
  options = static_cast<unsigned long>(attr.style);
  attr.pParent = *Qel::pApplic();
  attr.rect = Rect(left, top, 0, height);
  attr.style = 0x80C00000UL;
  attr.exStyle = WS_EX_DLGMODALFRAME;
  View::make(attr, callBack);

  unsigned long gridStyle = (options & kNoSearchRow) ? 0xC0000000UL : 0xE0000000UL;
  gridStyle |= (options & kMultiSelect) | Table::kWholeRow;
  Attr gridAttr(this, Rect(4, 4, 0, 0), String(), 0, static_cast<long>(gridStyle));
  CallBack onDoubleClick(&LookUp::ok, this, evTableDoubleClick);
  pTable = new Table(gridAttr, onDoubleClick);
  setKeyDownCallBack(pTable);
  // Without a search row the list itself takes the focus, so that Tab and
  // the arrows stay in the pick list.
  if (options & kNoSearchRow) pWinInitialFocus = pTable;

  CallBack none;
  Attr ruleAttr(this, Rect(0, height - 67, 640, 0), String());
  new Recess(ruleAttr, none);

  pWinOk = makeButton(static_cast<long>(0x80000000UL), Qel::pStringOk, &LookUp::ok);
  setpWinInitialDefaultButton(pWinOk);
  if (options & kViewMode) {
    pWinClear = makeButton(0x200, Qel::pStringView, &LookUp::clear);
  } else {
    pWinClear = makeButton(0x800, Qel::pStringClear, &LookUp::clear);
  }
  // With kNoAdd pWinAdd stays null, which makeFields takes as the sign for a row of three buttons.
  if (!(options & kNoAdd)) pWinAdd = makeButton(0x10000000L, Qel::pStringAdd, &LookUp::add);
  pWinCancel = makeButton(0x40000000L, Qel::pStringCancel, &LookUp::doCancel);
}

LookUp::~LookUp() = default;

int LookUp::isA(ClassType t) { return t == ctLookUp || t == ctNavigator || t == ctView ? 1 : 0; }

Window* LookUp::makeButton(long kind, const String* caption, void (LookUp::*action)(Event&)) {
  Attr attr(this, Rect(), caption ? *caption : String(), 0, kind);
  CallBack onClick(action, this, evClicked);
  auto* b = new PushButton(attr, onClick);
  if (!b) return nullptr;
  // The order of the makeButton calls is the order in which the buttons enter the sequence.
  insertSequence(b);
  setKeyDownCallBack(b);
  return b;
}

void LookUp::makeFields(Array& fields) {
  if (!pTable) return;
  pTable->makeFields(fields);
  // The grid must have its columns by now, because its full width sets the width of the window and
  // the spread of the buttons.
  const int w = pTable->getTableMaxWidth();
  const Rect window = getWindowRect();
  const int h = window.height;
  Rect grid(4, 4, w, h - 74);
  pTable->moveWindow(grid);
  Rect sized(window.x, window.y, w + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 9, h);
  if (pWinServed) placeBeside(*pWinServed, sized);
  View::moveWindow(sized);

  // The row spans the grid's width with equal gaps. For w = 300 with Add, the outer buttons are 65
  // wide, the middle ones 40 and the gap (300 - 130 - 80) / 3 = 30, so they start at 4, 99, 169
  // and 239 and the last ends at 304, the grid's right edge. On a narrow grid the outer buttons
  // shrink first and the gap stays at least 3.
  const int middle = pWinAdd ? 2 : 1;
  const int count = middle + 2;
  const int v = pWinAdd ? 40 : 65;
  const int outer = std::min(65, (w - v * middle - 3 * count + 3) / 2);
  const int gap = std::max(3, (w - 2 * outer - v * middle) / (count - 1));
  const int y = h - 62;
  int x = 4;
  for (Window* b : {pWinOk, pWinClear, pWinAdd, pWinCancel}) {
    if (!b) continue;
    const int width = (b == pWinOk || b == pWinCancel) ? outer : v;
    Rect place(x, y, width, kButtonHeight);
    b->moveWindow(place);
    x += width + gap;
  }
  pTable->showWindow(1);
}

// Below the field, or above it when there is no room below, and inside the
// document area (never over the bars above it), in the application
// window's client coordinates.
void LookUp::placeBeside(Window& field, Rect& r) {
  Window* applic = *Qel::pApplic();
  if (!applic || !applic->hWnd || !field.hWnd) return;
  RECT at = field.plus(field.getClientRect()).getRECT();
  MapWindowPoints(field.hWnd, applic->hWnd, reinterpret_cast<POINT*>(&at), 2);
  RECT area{};
  GetClientRect(applic->hWnd, &area);
  if (HWND client = MdiClient::handle()) {
    GetClientRect(client, &area);
    MapWindowPoints(client, applic->hWnd, reinterpret_cast<POINT*>(&area), 2);
  }
  int y = at.bottom + kFieldGap;
  // With an area from 0 to 400, a field from 280 to 300 and a height of 235, the list would end at
  // 302 + 235 = 537, so it goes above, to 280 - 2 - 235 = 43. If that is over the top too, the
  // next line sets it against the area's bottom, or its top when the list is taller than the area.
  if (y + r.height > area.bottom) y = at.top - kFieldGap - r.height;
  if (y < area.top) y = std::max<int>(area.top, area.bottom - r.height);
  // The outer max lets the left edge win when the list is wider than the area.
  const int x = std::max<int>(area.left, std::min<int>(at.left, area.right - r.width));
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
}

void LookUp::setWindowText(const char* text) {
  String title = String(kTextTitle, 0) + String(text);
  Window::setWindowText(title.pText());
}

void LookUp::setRecord(Record& record, int, int, int, int) {
  if (pTable) pTable->setRecord(record, 1, 1, 0, 0);
}

void LookUp::setVue(Vue& vue) {
  if (pTable) pTable->setVue(vue);
}

void LookUp::showWindow(int show) {
  Window::showWindow(show);
  if (pTable) pTable->showWindow(show);
}

int LookUp::begModalLookUp(Record& chosen, List& selected, String& search) {
  // Cancel stands until a handler says otherwise, so a list closed in another way counts as
  // cancelled.
  retCode = kAnswerCancel;
  delete pRecord;
  pRecord = new Record;
  delete pList;
  pList = new List(1);
  if (!(options & kNoPosition) && pTable) pTable->setConvergeText(search);
  return begModal(this, chosen, selected);
}

int LookUp::begModal(Window* w, Record& chosen, List& selected) {
  // The loop returns when the list has closed; from then on only the static results are read, not
  // the window w.
  Qel::begModal(w);
  Qel::activeMdiRestoreFocus();
  chosen = pRecord ? *pRecord : Record();
  selected = pList ? *pList : List(1);
  return retCode;
}

void LookUp::answer(int code) {
  retCode = code;
  close();
}

void LookUp::setNoSelectionText(const char* text) { noSelectionText = String(text); }

int LookUp::hasChoice() {
  if (!pTable) return 0;
  // A current record is enough; otherwise the first selected one decides, so a multi-selection
  // without a current row is accepted too.
  if (!pTable->getRecord().isBlank()) return 1;
  Dictionary picked = pTable->getSelectRecords();
  return picked.pObject(1) != nullptr ? 1 : 0;
}

void LookUp::refuseEmptyChoice() {
  MessageBeep(0);
  if (noSelectionText.length() == 0) return;
  Window* focused = Qel::pWinFocus;
  // The message box runs its own loop, in which the focused control may be destroyed.
  WindowGuard focusGuard(focused);
  Record answers;
  Message::make(noSelectionText.pText(), noSelectionText.pText(), Message::kOk, 0, 0, answers);
  if (!hWnd || !IsWindow(hWnd)) return;
  // The box's end emptied the one modal slot and activated the frame: the
  // list is modal again, in front, with the focus it had, or its own loop
  // would end, or it would wait behind the frame.
  *Qel::pWinModal() = this;
  BringWindowToTop(hWnd);
  SetActiveWindow(hWnd);
  if (focused && focusGuard.alive()) focused->setFocus();
}

void LookUp::ok(Event&) {
  if (!hasChoice()) {
    refuseEmptyChoice();
    return;
  }
  if (pRecord && pTable) *pRecord = pTable->getRecord();
  if (pList && pTable) {
    // The selected records are the keys of the dictionary's pairs. Each is copied, so that pList
    // does not depend on picked, which ends with this block.
    Dictionary picked = pTable->getSelectRecords();
    std::unique_ptr<Iter> iter(picked.newIter());
    if (iter) {
      iter->pContainer = &picked;
      iter->init(1);
      while (Object* o = iter->getpObjectPostIterate(1)) {
        auto* pair = static_cast<Assoc*>(o);
        if (auto* copy = new Record(*static_cast<Record*>(pair->pKey))) pList->insert(copy);
      }
    }
  }
  answer(kAnswerOk);
}

void LookUp::clear(Event&) {
  if (options & kViewMode) {
    if (pRecord && pTable) *pRecord = pTable->getRecord();
    answer(kAnswerView);
    return;
  }
  // Clear answers OK but leaves pRecord and pList as begModalLookUp made them, so the caller
  // recognises it by the blank record.
  answer(kAnswerOk);
}

// The command can arrive without the button, so a list opened with kNoAdd treats it as Cancel.
void LookUp::add(Event&) { answer((options & kNoAdd) ? kAnswerCancel : kAnswerAdd); }

void LookUp::doCancel(Event&) { answer(kAnswerCancel); }

void LookUp::command(Event& e) {
  // Every command is marked as handled, including those the switch does not know.
  e.handled = 1;
  Event empty(0, 0, 0);
  switch (static_cast<int>(e.wParam)) {
    case kCommandOk: ok(empty); return;
    case kCommandClear: clear(empty); return;
    case kCommandAdd: add(empty); return;
    case kCommandCancel: doCancel(empty); return;
    default: return;
  }
}
