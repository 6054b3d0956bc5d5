#pragma once

#include "framework/ui/CustomControl.h"

// A caption without frame; it never takes the focus.
class KVO_API Static : public CustomControl {
 public:
  Static(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  int okSetFocus() override;
  void drawRectangle(int down) override;
  Point textPoint(int down) override;
};
