#pragma once

#include "framework/core/Time.h"
#include "framework/ui/EntryField.h"

// The time field: an entry field that takes digits and a or p for AM or PM,
// and inserts the Windows time separator and the blank before AM or PM by
// itself; an impossible time becomes blank with a beep when the field is
// left. Its value is seconds since midnight.
class KVO_API EditTime : public EntryField {
 public:
  EditTime(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;

  void setWindowLong(long seconds) override;
  long getWindowLong() override;
  // The stored form of a time: seconds plus one million as an amount text.
  void setWindowText(const char* text) override;
  void lButtonDown(Event& e) override;
  int isIBeam(Event& e) override;

  static constexpr int kMaxTyped = 7;
  int maxTyped() const override { return kMaxTyped; }

  Time time;

 protected:
  String typedFor(int c) override;
  String separatorAfter(int before) override;
  int keptAfterBackspace(int length) override;
  void commitTyped() override;
  void clearValue() override;
};
