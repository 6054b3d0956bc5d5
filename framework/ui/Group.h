#pragma once

#include "framework/ui/Recess.h"

// A titled frame around radio buttons (or other buttons): makes its radio
// buttons exclusive, reports their index and remembers which child had the
// focus last, so that focusing the group returns there.
class KVO_API Group : public Recess {
 public:
  Group(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void setCheckAt(int index, int check) override;
  int getCheckAt() override;
  void setpWinLastFocus(Window* w) override;
  Window* getpWinLastFocus() override;
  int okSetFocus() override;
  void showWindow(int show) override;
  void enableWindow(int enable) override;
  Point textPoint(int down) override;

  std::int16_t groupEnabled = 1;
  Window* pWinLastFocus = nullptr;
};
