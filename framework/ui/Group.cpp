/*
 * Checks and finds child buttons by their zero-based position among the group's child windows, and
 * remembers the child that last had the focus. setCheckAt and getCheckAt count the same list, so
 * the order of the children decides what an index means.
 */
#include "framework/ui/Group.h"

Group::Group(Attr& attr, CallBack& callBack) : Recess(attr, callBack) { defCallBack(callBack, evClicked); }

int Group::isA(ClassType t) { return t == ctGroup || t == ctBox ? 1 : 0; }

void Group::setCheckAt(int index, int check) {
  std::vector<Window*> kids = windowsOf(children);
  if (index < 0 || index >= static_cast<int>(kids.size())) return;
  Window* child = kids[static_cast<size_t>(index)];
  // setCheck may run callbacks that destroy the child, so it is remembered only if it is still
  // alive.
  WindowGuard guard(child);
  child->setCheck(check, 1);
  if (check && guard.alive()) pWinLastFocus = child;
}

int Group::getCheckAt() {
  int index = 0;
  for (Window* child : windowsOf(children)) {
    if (child->getCheck()) return index;
    ++index;
  }
  return -1;
}

void Group::setpWinLastFocus(Window* w) {
  pWinLastFocus = w;
  // Each parent is told of this group, not of the child, so the remembered focus can be followed
  // down level by level.
  if (pParent) pParent->setpWinLastFocus(this);
}

Window* Group::getpWinLastFocus() { return pWinLastFocus; }

int Group::okSetFocus() { return Window::okSetFocus(); }

void Group::showWindow(int show) { CustomControl::showWindow(show); }

void Group::enableWindow(int enable) {
  const std::int16_t value = static_cast<std::int16_t>(enable ? 1 : 0);
  if (value == groupEnabled) return;
  groupEnabled = value;
  invalidate(0);
}

Point Group::textPoint(int) { return Point(20, 0); }
