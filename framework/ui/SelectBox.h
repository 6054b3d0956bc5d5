#pragma once

#include "framework/ui/CheckBox.h"

// A check box that shows a chosen value (its sub text) before its caption.
// Checking it asks the owner to choose the value (evRButtonDown);
// unchecking it clears the value.
class KVO_API SelectBox : public CheckBox {
 public:
  SelectBox(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void setWindowSubText(const char* text) override;
  String getWindowSubText() override;
  String getSelectBoxWindowText();
  void clicked(Event& e) override;
  void rButtonDown(Event& e) override;
  Rect rectText() override;
  void drawText(int down) override;

  String subText;
};
