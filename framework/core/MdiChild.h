#pragma once

#include "framework/ui/Navigator.h"

// Base of the document windows: a child of the MDI client created through
// it. It is made out of sight and hides by moving out of sight (so it keeps
// its size and contents), gives the focus back to its last focused control
// when it is activated, and installs its own menu or the frame's.
class KVO_API MdiChild : public Navigator {
 public:
  // A child object without a window.
  explicit MdiChild(Window* parent);
  // A child of the MDI client, made at once.
  MdiChild(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void make(Attr& attr, CallBack& callBack);
  // Where a child of the default size goes: the MDI client's top-left
  // corner, 82 % of its width and 69 % of its height.
  Rect calcDefaultPos();

  void close() override;
  void mdiActivate() override;
  void showWindow(int show) override;
  // A new title is written into the frame's Window menu at once.
  void setWindowText(const char* text) override;
  int isWindowVisible() override;
  void eventWndProc(Event& e) override;
  void setpWinMdiFocus(Window* w) override;
  Window* getpWinMdiFocus() override;
  using Window::close;
  using Window::mdiActivate;

  // The distance a child is moved out of sight.
  static constexpr int kOutOfSight = 10000;

  Window* pWinMdiFocus = nullptr;

 private:
  Point nextPlace();
};
