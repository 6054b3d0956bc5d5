#pragma once

#include "framework/ui/CustomControl.h"

// Base of the framework's own buttons: tracks a press by mouse and keyboard,
// keeps a checked state and turns a completed press into a click that it
// reports to its owners. Only the focused button is drawn pressed.
class KVO_API Button : public CustomControl {
 public:
  Button(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;

  void setCheck(int check, int notify) override;
  int getCheck() override;
  void doClicked(Event& e, int updateNow);
  int down() override;

  void lButtonDown(Event& e) override;
  void lButtonUp(Event& e) override;
  void mouseDrag(Event& e) override;
  void mouseDragExit(Event& e) override;
  void keyDown(Event& e) override;
  void keyUp(Event& e) override;
  void setFocus(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;

  // The 3-D bevel of a push button over the client rectangle.
  void drawPushButton(int down, int doubleHighlight, int defaultFrame);

  std::int16_t pressed = 0;
  std::int16_t checked = 0;

 private:
  void press(int on);
};
