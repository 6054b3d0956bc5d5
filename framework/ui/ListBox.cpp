/*
 * Turns the list calls into messages to a system list box and its notifications into events for
 * the owners. Without a window the calls do nothing, the count is 0 and the selected index is -1.
 */
#include "framework/ui/ListBox.h"

ListBox::ListBox(Attr& attr, CallBack& callBack) : Control(attr.pParent) {
  attr.winClass = 5;
  // A caller's style replaces the defaults except for child and visible, so it must bring
  // LBS_NOTIFY itself if selection changes are to be reported.
  attr.style = attr.style ? (attr.style | WS_CHILD | WS_VISIBLE)
                          : (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY);
  createWindow(attr);
  setFontDefault();
  defCallBack(callBack, evListSelect);
}

int ListBox::isA(ClassType t) { return t == ctListBox ? 1 : 0; }

void ListBox::clearList() {
  if (hWnd) SendMessageA(hWnd, LB_RESETCONTENT, 0, 0);
}

void ListBox::insertList(const char* text, int index) {
  if (!hWnd) return;
  lastAnswer = SendMessageA(hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : ""));
}

void ListBox::removeList(int index) {
  if (!hWnd) return;
  lastAnswer = SendMessageA(hWnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBox::setListRedraw(int on) {
  if (hWnd) SendMessageA(hWnd, WM_SETREDRAW, static_cast<WPARAM>(on), 0);
}

int ListBox::getListCnt() { return hWnd ? static_cast<int>(SendMessageA(hWnd, LB_GETCOUNT, 0, 0)) : 0; }

int ListBox::getListIdx() { return hWnd ? static_cast<int>(SendMessageA(hWnd, LB_GETCURSEL, 0, 0)) : -1; }

String ListBox::getListString() {
  const int index = getListIdx();
  if (index < 0) return String();
  return String(this, index, 1);
}

void ListBox::control(Event& e) {
  WindowGuard guard(this);
  doCallBack(evControl, e);
  // The evControl callback may destroy the list, so the guard is asked before anything else, and a
  // handled event goes no further.
  if (!guard.alive() || e.handled) return;
  if (e.key == LBN_SELCHANGE) listSelect(e);
  else if (e.key == LBN_DBLCLK) listDoubleClick(e);
}
