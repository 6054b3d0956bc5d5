#pragma once

#include <cstdint>

#include "framework/core/Date.h"
#include "framework/core/Timer.h"
#include "framework/ui/CustomControl.h"

// The date field: a windowless control that keeps the digits typed since
// it took the focus, inserts the Windows date separators by itself, draws
// its own caret and parses the entry only when it loses the focus (or on
// Enter and Escape); an impossible date becomes blank with a beep. Its value
// is a day number (setWindowLong, getWindowLong). A spin button steps the
// date a day at a time, repeating while the mouse button is held on it.
class KVO_API EditDate : public CustomControl {
 public:
  // Style bits: no spin button; four-digit years.
  static constexpr long kNoSpin = 0x00000001;
  static constexpr long kCentury = 0x00000002;

  EditDate(Attr& attr, CallBack& callBack);
  ~EditDate() override;

  int isA(ClassType t) override;

  void setWindowLong(long day) override;
  long getWindowLong() override;
  Rect getTextRect() override;
  void character(Event& e) override;
  void keyDown(Event& e) override;
  void setFocus(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;
  void lButtonDown(Event& e) override;
  void lButtonDoubleClick(Event& e) override;
  void lButtonUp(Event& e) override;
  void mouseDrag(Event& e) override;
  void mouseDragExit(Event& e) override;
  void rButtonDown(Event& e) override;
  int isIBeam(Event& e) override;
  void drawText(int down) override;
  Point textPoint(int down) override;

  void clearEdit();
  void setCaret();
  // The caret of the date and time fields: 1 x 14 pixels after the typed
  // text, 3 pixels in from the field's corner; off destroys it.
  static void placeCaret(Window* field, int on, const String& typed);
  // Stops the running spin and releases the mouse.
  void kill();
  // The spin timer's tick: one more step, then every 30 milliseconds.
  void tick(Event& e);
  // The longest entry: 10 characters with four-digit years, else 8.
  int maxTyped() const { return century ? 10 : 8; }

  // The spin timer shared by every date field; a framework started again
  // (tests) gets a new one.
  static Timer* spinTimer();
  static Timer* pTimer;
  static int direc;

  String typed;
  Date date;
  std::int16_t century = 0;
  std::int16_t changed = 0;
  std::int16_t caretOn = 0;
  long entryTime = 0;
  std::int16_t firstSeparator = 2;
  std::int16_t secondSeparator = 5;
  Rect textRect;

 private:
  int overSpin(Event& e);
};
