#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Window.h"

// A windowless control: a rectangle inside its parent window that owns no
// system window. It paints into the parent's device context during the
// parent's paint and gets its input through the framework's hit test and
// focus; its window handle is the parent's.
class KVO_API Box : public Window {
 public:
  Box(Attr& attr, CallBack& callBack);
  ~Box() override;

  int isA(ClassType t) override;

  void enableWindow(int enable) override;
  void moveWindow(Rect& r) override;
  void setWindowText(const char* text) override;
  void showWindow(int show) override;
  void paint(Event& e) override;

  Rect getClientRect() override;
  virtual Rect getTextRect();
  Rect getWindowRect() override;
  String getWindowText() override;
  int isWindowEnabled() override;
  int isWindowVisible() override;
  Rect getClipRect() override;
  Line plus(Line l) override;
  Point plus(Point p) override;
  Rect plus(Rect r) override;

  // Invalidates the box's area of the parent window (its client rectangle).
  void invalidate(int erase, int updateNow = 0);
  void invalidate(Rect r, int erase, int updateNow);

  // The windows of a list, in order, so callers may change the list meanwhile.
  static std::vector<Window*> windowsOf(List& list);

  std::int16_t enabled = 1;
  Rect rect;
  std::int16_t redraw = 0;
  std::int16_t visible = 1;
  String caption;
};
