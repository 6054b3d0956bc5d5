#pragma once

#include "framework/ui/Button.h"

// A diamond radio button, or with style bit 0x80000000 a latching push
// button. Inside a Group a click checks this one and clears the others.
class KVO_API RadioButton : public Button {
 public:
  RadioButton(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void clicked(Event& e) override;
  void setFocus(Event& e) override;
  using Window::setFocus;
  void drawRectangle(int down) override;
  void drawBitMap(int down) override;
  void drawText(int down) override;
  Point textPoint(int down) override;
  Rect focusRect(int down) override;

  static constexpr unsigned long kPushLook = 0x80000000UL;

 private:
  bool pushLook() const { return (static_cast<unsigned long>(style) & kPushLook) != 0; }
};
