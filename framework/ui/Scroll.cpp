/*
 * Wraps a system scroll bar that the two concrete classes create in their constructors through
 * create. Range and position live in the system control, while the page is kept here. Without a
 * window the position methods do nothing or answer 0.
 */
#include "framework/ui/Scroll.h"

Scroll::Scroll(Window* parent) : Control(parent) {}

int Scroll::isA(ClassType t) { return t == ctScroll ? 1 : 0; }

void Scroll::create(Attr& attr, CallBack& callBack, DWORD defaultStyle) {
  attr.winClass = 8;
  attr.style = attr.style ? (attr.style | WS_CHILD | WS_VISIBLE) : defaultStyle;
  createWindow(attr);
  defCallBack(callBack, evScroll);
}

void Scroll::setScrollRangeAndPage(int min, int max, int value) {
  if (hWnd) SetScrollRange(hWnd, SB_CTL, min, max, TRUE);
  // The page is kept even when there is no window, narrowed to 16 bits.
  page = static_cast<std::int16_t>(value);
}

void Scroll::setScrollPos(int position, Event&) {
  if (hWnd) SetScrollPos(hWnd, SB_CTL, position, TRUE);
}

int Scroll::getScrollPos() { return hWnd ? GetScrollPos(hWnd, SB_CTL) : 0; }
int Scroll::getScrollPage() { return page; }
void Scroll::setWindowText(const char*) {}
String Scroll::getWindowText() { return String(); }

HorizScroll::HorizScroll(Attr& attr, CallBack& callBack) : Scroll(attr.pParent) {
  create(attr, callBack, WS_CHILD | WS_VISIBLE | SBS_HORZ);
}

VertScroll::VertScroll(Attr& attr, CallBack& callBack) : Scroll(attr.pParent) {
  create(attr, callBack, WS_CHILD | WS_VISIBLE | SBS_VERT);
}
