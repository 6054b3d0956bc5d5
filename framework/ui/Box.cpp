/*
 * Keeps a control that has no system window: its rectangle, caption and flags live in the object,
 * and a change of them invalidates the matching part of the parent's window, whose handle it
 * borrows. Painting is left to the evPaint callback. Positions are relative to the parent, and the
 * plus functions climb through the enclosing boxes to turn them into coordinates of the window
 * that holds the outermost box.
 */
#include "framework/ui/Box.h"

#include "framework/core/Elements.h"

Box::Box(Attr& attr, CallBack& callBack) : Window(attr.pParent) {
  windowless = 1;
  if (pParent) hWnd = pParent->hWnd;
  helpId = attr.helpId;
  rect = attr.rect;
  setWindowText(attr.caption.pText());
  // Inside another box the new one starts as visible as its parent; under an ordinary window it
  // starts shown.
  visible = static_cast<std::int16_t>(pParent && pParent->isA(ctBox) ? pParent->isWindowVisible() : 1);
  redraw = 0;
  defCallBack(callBack, evDefault);
}

// A parent that remembers this box as its last focus forgets it.
Box::~Box() {
  if (pParent && pParent->getpWinLastFocus() == this) pParent->setpWinLastFocus(nullptr);
}

int Box::isA(ClassType t) { return t == ctBox ? 1 : 0; }

std::vector<Window*> Box::windowsOf(List& list) { return elementsOf<Window>(list); }

void Box::invalidate(int erase, int updateNow) { invalidate(getClientRect(), erase, updateNow); }

void Box::invalidate(Rect r, int erase, int updateNow) {
  if (!hWnd) return;
  updateWindow(&r, updateNow, erase);
}

void Box::enableWindow(int enable) {
  const std::int16_t value = static_cast<std::int16_t>(enable ? 1 : 0);
  if (value == enabled) return;
  enabled = value;
  invalidate(0);
}

void Box::moveWindow(Rect& r) {
  if (r.isEqual(getWindowRect())) return;
  // The first call marks the area being left, the second, after rect has changed, the new one.
  invalidate(1);
  rect = r;
  invalidate(1);
  Event e(0, 0, 0);
  move(e);
}

void Box::setWindowText(const char* text) {
  if (caption == (text ? text : "")) return;
  caption = String(text);
  redraw = 1;
  invalidate(getTextRect(), 0, 0);
}

void Box::showWindow(int show) {
  // Set for hiding too, because getClipRect is empty while the box is hidden.
  visible = 1;
  invalidate(1);
  visible = static_cast<std::int16_t>(show ? 1 : 0);
  for (Window* child : windowsOf(children)) child->showWindow(show);
}

void Box::paint(Event& e) { doCallBack(evPaint, e); }

Rect Box::getClientRect() { return Rect(0, 0, rect.width, rect.height); }
Rect Box::getTextRect() { return Rect(1, 1, rect.width - 2, rect.height - 2); }
Rect Box::getWindowRect() { return rect; }
String Box::getWindowText() { return String(caption.pText()); }
int Box::isWindowEnabled() { return enabled; }
int Box::isWindowVisible() { return visible; }

Point Box::plus(Point p) {
  if (pParent && pParent->isA(ctBox)) p = pParent->plus(p);
  // Box at (10, 20) in a box at (100, 50): point (1, 2) becomes (101, 52), then (111, 72).
  p.x = static_cast<std::int16_t>(p.x + rect.x);
  p.y = static_cast<std::int16_t>(p.y + rect.y);
  return p;
}

Line Box::plus(Line l) { return Line(plus(l.from), plus(l.to)); }

Rect Box::plus(Rect r) {
  Point origin = plus(Point(r.x, r.y));
  return Rect(origin.x, origin.y, r.width, r.height);
}

// Clipped to every enclosing box, and empty when any of them is hidden.
Rect Box::getClipRect() {
  Rect answer = plus(getClientRect());
  Window* w = this;
  while (w && w->isA(ctBox)) {
    if (!w->isWindowVisible()) return Rect();
    w = w->pParentWindow();
    if (w) answer.intersect(w->plus(w->getClientRect()));
  }
  return answer;
}
