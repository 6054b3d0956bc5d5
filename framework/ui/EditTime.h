#pragma once

#include <cstdint>

#include "framework/core/Time.h"
#include "framework/ui/CustomControl.h"

// The time field: like the date field a windowless control that keeps what
// is typed, inserts the Windows time separator and the blank before AM or
// PM by itself and parses the entry when it loses the focus; an impossible
// time becomes blank with a beep. Its value is seconds since midnight.
class KVO_API EditTime : public CustomControl {
 public:
  EditTime(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;

  void setWindowLong(long seconds) override;
  long getWindowLong() override;
  // The stored form of a time: seconds plus one million as an amount text.
  void setWindowText(const char* text) override;
  void character(Event& e) override;
  void keyDown(Event& e) override;
  void setFocus(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;
  void lButtonDown(Event& e) override;
  void rButtonDown(Event& e) override;
  int isIBeam(Event& e) override;
  void drawText(int down) override;
  Point textPoint(int down) override;

  void clearEdit();
  void setCaret();

  static constexpr int kMaxTyped = 7;

  String typed;
  Time time;
  std::int16_t changed = 0;
  std::int16_t caretOn = 0;
};
