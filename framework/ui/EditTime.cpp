#include "framework/ui/EditTime.h"

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"

namespace {

constexpr int kTextAm = 228;
constexpr int kTextPm = 229;
constexpr int kTextBlank = 230;
// The stored form of a time: seconds plus one million.
constexpr long kStoredOffset = 1000000;

}  // namespace

EditTime::EditTime(Attr& attr, CallBack& callBack) : EntryField(attr, callBack) {
  Box::setWindowText(time.string().pText());
}

int EditTime::isA(ClassType t) { return t == ctBox || t == ctEditTime ? 1 : 0; }

void EditTime::setWindowLong(long seconds) {
  time = Time(seconds);
  Box::setWindowText(time.string().pText());
}

long EditTime::getWindowLong() { return time.seconds; }

void EditTime::setWindowText(const char* text) {
  const String stored(text);
  if (!stored.length()) {
    setWindowLong(0);
    return;
  }
  setWindowLong(stored.valueLong() / 100 - kStoredOffset);
}

// Digits, and a or p for the day half.
String EditTime::typedFor(int c) {
  if (c == 'a' || c == 'A') return String(kTextAm, 0);
  if (c == 'p' || c == 'P') return String(kTextPm, 0);
  if (c < '0' || c > '9') return String();
  const char digit[2] = {static_cast<char>(c), '\0'};
  return String(digit);
}

// The separator follows the first two digits, a blank the minutes.
String EditTime::separatorAfter(int before) {
  if (before == 1) {
    if (Time::timeFormat == -1) Time::profile();
    return Time::pStringSeperator ? *Time::pStringSeperator : String();
  }
  return before == 4 ? String(kTextBlank, 0) : String();
}

// A separator or the blank goes with the digit before it; from the full
// text the first Backspace takes both letters of AM or PM.
int EditTime::keptAfterBackspace(int length) {
  const int n = length > kMaxTyped ? kMaxTyped : length;
  return n == 3 || n == 6 ? n - 2 : n - 1;
}

void EditTime::commitTyped() {
  Time parsed;
  parsed.XXSXX(typed);
  if (typed.length() && parsed.seconds == 0) Edit::beep();
  setWindowLong(parsed.seconds);
}

void EditTime::clearValue() { time = Time(0); }

void EditTime::lButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) doCallBack(evLButtonDown, e);
}

int EditTime::isIBeam(Event&) { return 1; }
