#pragma once

#include "framework/ui/CustomControl.h"

// A sunken or raised 3-D frame, or a rule when it is at most 2 pixels high
// or wide; also a titled panel. It never takes the focus, and the mouse hit
// test passes over it.
class KVO_API Recess : public CustomControl {
 public:
  Recess(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  int okSetFocus() override;
  void moveWindow(Rect& r) override;
  void showWindow(int show) override;
  void setWindowIndicia(int on) override;
  void drawRectangle(int down) override;
  Point textPoint(int down) override;

  // A rule gets an odd left, an even top and a thickness of 2.
  static Rect adjRectDip(Rect r);
  static void drawRecess(Window* w, Rect r, int sunken, int closed);

  // Style bits: raised instead of sunken; corners closed.
  static constexpr unsigned long kRaised = 0x80000000UL;
  static constexpr unsigned long kClosed = 0x40000000UL;
};
