#pragma once

#include <cstdint>

#include "framework/core/Date.h"
#include "framework/core/Timer.h"
#include "framework/ui/EntryField.h"

// The date field: an entry field that takes digits in the Windows date
// order and inserts the Windows date separators by itself; an impossible
// date becomes blank with a beep when the field is left. Its value is a day
// number (setWindowLong, getWindowLong). A spin button steps the date a day
// at a time, repeating while the mouse button is held on it.
class KVO_API EditDate : public EntryField {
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
  void lButtonDown(Event& e) override;
  void lButtonDoubleClick(Event& e) override;
  void lButtonUp(Event& e) override;
  void mouseDrag(Event& e) override;
  void mouseDragExit(Event& e) override;
  int isIBeam(Event& e) override;

  // Stops the running spin and releases the mouse.
  void kill();
  // The spin timer's tick: one more step, then every 30 milliseconds.
  void tick(Event& e);
  // The longest entry: 10 characters with four-digit years; a field that
  // shows two-digit years still takes a four-digit year typed in full where
  // the year comes last, else 8.
  int maxTyped() const override { return century || !yearFirst() ? 10 : 8; }
  static bool yearFirst();
  // The entry holds a year of four digits (or, in a two-digit field, of
  // neither two nor four).
  bool typedFullYear() const;
  bool typedOddYear() const;

  // The spin timer shared by every date field; a framework started again
  // (tests) gets a new one.
  static Timer* spinTimer();
  static Timer* pTimer;
  static int direc;

  Date date;
  std::int16_t century = 0;
  long entryTime = 0;
  std::int16_t firstSeparator = 2;
  std::int16_t secondSeparator = 5;
  Rect textRect;

 protected:
  String typedFor(int c) override;
  String separatorAfter(int before) override;
  int keptAfterBackspace(int length) override;
  void commitTyped() override;
  void clearValue() override;
  void focusTaken() override;

 private:
  int overSpin(Event& e);
};
