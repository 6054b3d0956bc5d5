/*
 * Joins an edit field with a list of texts that lives in entries and selected; the ListBox is a
 * view of them, refilled at every drop. Each pick, from the list or the arrow keys, runs through
 * selectList, which sets the field text and sends a CBN_SELCHANGE event to control, and control
 * passes it to listSelect. Callbacks may delete the control, so the methods that go on after one
 * check a WindowGuard first.
 */
#include "framework/ui/ComboBox.h"

#include <algorithm>

#include "framework/core/Qel.h"
#include "framework/ui/ListBox.h"

namespace {

// The nearest enclosing window with a system window of its own.
Window* systemWindowOf(Window* w) {
  while (w && w->isA(ctBox)) w = w->pParentWindow();
  return w;
}

}  // namespace

// The Edit part registers the callback for evEditChange; the copy taken
// before that registers it for evListSelect when it names no event.
ComboBox::ComboBox(Attr& attr, CallBack& callBack) : ComboBox(attr, callBack, CallBack(callBack)) {}

ComboBox::ComboBox(Attr& attr, CallBack& callBack, CallBack original) : Edit(attr, callBack) {
  setStyle(static_cast<long>(WS_CHILD | WS_VISIBLE | WS_BORDER));
  adjBitMap();
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  defCallBack(original, evListSelect);
}

// While the parent window is being destroyed it deletes the list itself
// (it has already let go of it as a parent).
ComboBox::~ComboBox() {
  // The pointer is fetched before the guard goes, because dropDownList answers null without a
  // guard.
  ListBox* list = dropDownList();
  dropDownGuard.reset();
  if (list && list->pParentWindow()) delete list;
}

int ComboBox::isA(ClassType t) { return t == ctComboBox || t == ctEdit || t == ctBox ? 1 : 0; }

// Splits the client area between text and arrow. With a client of 100 by 20 and an arrow 16 wide,
// the arrow starts at x 84, textRect becomes (1, 1, 83, 18) and the answer is 17. lButtonDown
// takes the right edge of textRect, here 84, as the border between editing and dropping.
int ComboBox::adjBitMap() {
  const Rect b = Qel::pBitMapComboBox ? Qel::pBitMapComboBox->rect() : Rect();
  const Rect c = getClientRect();
  textRect = c;
  if (Qel::pBitMapComboBox) {
    Rect arrow(c.width - b.width, 0, b.width, b.height);
    setBitMap(*Qel::pBitMapComboBox, arrow);
  }
  textRect = Rect(c.x + 1, c.y + 1, c.width - (b.width + 1), c.height - 2);
  return b.width + 1;
}

void ComboBox::moveWindow(Rect& r) {
  Edit::moveWindow(r);
  // Both rectangles derive from the client size, so they are worked out again after each move.
  adjBitMap();
  Event e(0, 0, 0);
  move(e);
}

// Empties the list only; the text in the field stays.
void ComboBox::clearList() {
  entries.clear();
  selected = -1;
}

void ComboBox::insertList(const char* text, int index) {
  const int n = static_cast<int>(entries.size());
  if (index < -1 || index > n) {
    lastAnswer = -1;
    return;
  }
  const int at = index == -1 ? n : index;
  entries.insert(entries.begin() + at, String(text));
  // Keeps the same entry selected when one is inserted at or before it: with entry 2 selected, an
  // insert at 1 makes it 3. With no selection the -1 is below any position and stays.
  if (selected >= at) ++selected;
  lastAnswer = at;
}

void ComboBox::removeList(int index) {
  const int n = static_cast<int>(entries.size());
  if (index < 0 || index >= n) {
    lastAnswer = -1;
    return;
  }
  entries.erase(entries.begin() + index);
  // Removing the selected entry leaves no selection, and removing an earlier one moves the index
  // down. The field text is not touched, and lastAnswer becomes the number of entries left.
  if (selected == index) selected = -1;
  else if (selected > index) --selected;
  lastAnswer = n - 1;
}

int ComboBox::getListCnt() { return static_cast<int>(entries.size()); }
int ComboBox::getListIdx() { return selected; }

String ComboBox::getListString() {
  if (selected < 0 || selected >= static_cast<int>(entries.size())) return String();
  return String(entries[static_cast<size_t>(selected)].pText());
}

void ComboBox::selectList(int index) {
  // An index out of range is ignored without a report; -1 passes, empties the field and is
  // reported like a pick.
  if (index < -1 || index >= static_cast<int>(entries.size())) return;
  selected = static_cast<std::int16_t>(index);
  setWindowText(index < 0 ? "" : entries[static_cast<size_t>(index)].pText());
  Event e(WM_COMMAND, 0, 0);
  e.key = CBN_SELCHANGE;
  control(e);
}

void ComboBox::control(Event& e) {
  WindowGuard guard(this);
  // The evControl callback sees the event first and can end it by setting handled or by deleting
  // the control; otherwise the notification code in e.key chooses the handler.
  doCallBack(evControl, e);
  if (!guard.alive() || e.handled) return;
  const auto code = static_cast<std::uint16_t>(e.key);
  if (code == CBN_SELCHANGE) listSelect(e);
  else if (code == CBN_DBLCLK) listDoubleClick(e);
  else if (code == EN_CHANGE) editChange(e);
}

Rect ComboBox::getTextRect() { return textRect; }
void ComboBox::character(Event& e) { Window::character(e); }
int ComboBox::isIBeam(Event&) { return 1; }
int ComboBox::down() { return 0; }

void ComboBox::lButtonDown(Event& e) {
  if (e.point().x < textRect.x + textRect.width) {
    Edit::lButtonDown(e);
    return;
  }
  WindowGuard guard(this);
  doCallBack(evLButtonDown, e);
  if (!guard.alive() || e.handled) return;
  // The field needs the focus before the list drops, since killFocus is what closes the list when
  // the user goes elsewhere.
  if (Qel::pWinFocus != this && !Window::setFocus()) return;
  if (!guard.alive()) return;
  if (isDropped()) {
    closeDropDown();
    return;
  }
  dropDown();
}

void ComboBox::keyDown(Event& e) {
  const bool alt = e.modifier == 18;
  if (e.key == VK_F4 || (alt && e.key == VK_DOWN)) {
    WindowGuard guard(this);
    doCallBack(evKeyDown, e);
    if (!guard.alive() || e.handled) return;
    e.handled = 1;
    if (isDropped()) closeDropDown();
    else dropDown();
    return;
  }
  if (e.key == VK_UP || e.key == VK_DOWN) {
    WindowGuard guard(this);
    doCallBack(evKeyDown, e);
    if (!guard.alive() || e.handled) return;
    e.handled = 1;
    const int n = static_cast<int>(entries.size());
    if (!n) return;
    // The step is clamped to the list: from no selection (-1) both keys go to entry 0, and at
    // either end next equals selected, so nothing is reported.
    const int next = e.key == VK_DOWN ? std::min(selected + 1, n - 1) : std::max(selected - 1, 0);
    if (next != selected) selectList(next);
    // The list box is kept in step even while hidden. LB_SETCURSEL sends no selection notice back,
    // so the step isn't reported twice.
    if (ListBox* list = dropDownList()) SendMessageA(list->hWnd, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return;
  }
  // Escape and Enter are used up only while the list is down; otherwise they reach Edit as usual.
  if ((e.key == VK_ESCAPE || e.key == VK_RETURN) && isDropped()) {
    closeDropDown();
    e.handled = 1;
    return;
  }
  Edit::keyDown(e);
}

void ComboBox::killFocus(Event& e) {
  closeDropDown();
  Edit::killFocus(e);
}

// The list box can be deleted along with its parent, so pDropDown may be read only while the guard
// reports it alive.
ListBox* ComboBox::dropDownList() { return dropDownGuard && dropDownGuard->alive() ? pDropDown : nullptr; }

int ComboBox::isDropped() {
  ListBox* list = dropDownList();
  return list && list->hWnd && IsWindowVisible(list->hWnd) ? 1 : 0;
}

void ComboBox::dropDown() {
  if (isDropped()) return;
  Window* owner = systemWindowOf(pParent);
  if (!owner || !owner->hWnd) return;
  // Room for at least one row, so an empty list still shows, and for at most kDropRows. A field 24
  // high with 3 entries gives rows of 20 and a list 3 * 20 + 4 = 64 high.
  const int rows = std::clamp(static_cast<int>(entries.size()), 1, kDropRows);
  const int rowHeight = std::max<int>(rect.height - 4, 14);
  const Rect area = plus(Rect(0, rect.height, rect.width, rows * rowHeight + 4));
  ListBox* list = dropDownList();
  if (!list) {
    Attr attr(owner, area, String(), 0, WS_BORDER | WS_VSCROLL | LBS_NOTIFY);
    CallBack picked(&ComboBox::dropPicked, this, evListSelect);
    list = new ListBox(attr, picked);
    if (!list) return;
    pDropDown = list;
    dropDownGuard = std::make_unique<WindowGuard>(list);
    if (!list->hWnd) return;
    if (Qel::pFontDefault) list->setFont(*Qel::pFontDefault);
    if (Qel::pBrushEdit) list->brushWindow = *Qel::pBrushEdit;
    list->windowBkgdColor(0xFFFFFF);
  }
  MoveWindow(list->hWnd, area.x, area.y, area.width, area.height, FALSE);
  // The list is refilled from entries on each drop, so changes made while it was closed show up
  // now; redrawing is off meanwhile to avoid flicker.
  list->setListRedraw(0);
  list->clearList();
  for (const String& s : entries) list->insertList(s.pText(), -1);
  list->setListRedraw(1);
  SendMessageA(list->hWnd, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SetWindowPos(list->hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void ComboBox::closeDropDown() {
  ListBox* list = dropDownList();
  if (list && list->hWnd) ShowWindow(list->hWnd, SW_HIDE);
}

void ComboBox::dropPicked(Event&) {
  ListBox* list = dropDownList();
  // The index is read and the list hidden before selectList, whose callbacks come last, so nothing
  // here touches the control after them.
  const int index = list ? list->getListIdx() : -1;
  closeDropDown();
  if (index >= 0) selectList(index);
}
