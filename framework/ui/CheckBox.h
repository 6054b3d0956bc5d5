#pragma once

#include "framework/ui/Button.h"

// A square check box with its caption to the right.
class KVO_API CheckBox : public Button {
 public:
  CheckBox(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void drawRectangle(int down) override;
  void drawText(int down) override;
  Point textPoint(int down) override;
  Rect focusRect(int down) override;

 protected:
  // The caption drawn the check-box way: etched when disabled.
  void drawCaption(int down, const char* text);
};
