#include "framework/ui/EditTime.h"

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditDate.h"

namespace {

constexpr long kDisabledText = 0x808080;
constexpr int kTextAm = 228;
constexpr int kTextPm = 229;
constexpr int kTextBlank = 230;
// The stored form of a time: seconds plus one million.
constexpr long kStoredOffset = 1000000;

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

EditTime::EditTime(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  defCallBack(callBack, evEditChange);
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

void EditTime::setCaret() { EditDate::placeCaret(this, caretOn, typed); }

void EditTime::clearEdit() {
  Edit::beep();
  time = Time(0);
  typed = String();
  Box::setWindowText(typed.pText());
  setCaret();
}

// Digits and a or p; the separator follows the first two digits and a blank
// the minutes by themselves.
void EditTime::character(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCharacter, e);
  if (!guard.alive() || e.handled) return;
  const int c = static_cast<unsigned char>(e.wParam);
  const bool am = c == 'a' || c == 'A';
  const bool pm = c == 'p' || c == 'P';
  if (isDigit(c) || am || pm) {
    e.handled = 1;
    const int before = static_cast<int>(typed.length());
    if (before >= kMaxTyped) {
      Edit::beep();
      return;
    }
    changed = 1;
    if (am) {
      typed += String(kTextAm, 0);
    } else if (pm) {
      typed += String(kTextPm, 0);
    } else {
      const char digit[2] = {static_cast<char>(c), '\0'};
      typed += String(digit);
    }
    if (before == 1) {
      if (Time::timeFormat == -1) Time::profile();
      if (Time::pStringSeperator) typed += *Time::pStringSeperator;
    }
    if (before == 4) typed += String(kTextBlank, 0);
    Box::setWindowText(typed.pText());
    setCaret();
    return;
  }
  if (c < 32) return;
  if (c == ' ') clearEdit();
  Edit::beep();
  e.handled = 1;
}

void EditTime::keyDown(Event& e) {
  WindowGuard guard(this);
  if (e.handled) {
    Window::keyDown(e);
    return;
  }
  switch (e.key) {
    case VK_BACK: {
      doCallBack(evKeyDown, e);
      if (!guard.alive() || e.handled) return;
      e.handled = 1;
      int n = static_cast<int>(typed.length());
      if (n > kMaxTyped) n = kMaxTyped;
      if (n == 0) {
        Edit::beep();
        return;
      }
      changed = 1;
      typed.subString(0, static_cast<unsigned>(n == 3 || n == 6 ? n - 2 : n - 1));
      Box::setWindowText(typed.pText());
      setCaret();
      return;
    }
    case VK_RETURN:
    case VK_ESCAPE: {
      Event commit(0, 0, 0);
      killFocus(commit);
      if (guard.alive()) doCallBack(evKeyDown, e);
      return;
    }
    case VK_DELETE:
      clearEdit();
      e.handled = 1;
      return;
    default:
      Window::keyDown(e);
      return;
  }
}

// A click on the field while it has the focus keeps what was typed.
void EditTime::setFocus(Event& e) {
  if (caretOn && Qel::pWinFocus == this) return;
  WindowGuard guard(this);
  Window::setFocus(e);
  if (!guard.alive()) return;
  changed = 0;
  caretOn = 1;
  typed = String();
  setCaret();
}

void EditTime::killFocus(Event& e) {
  caretOn = 0;
  setCaret();
  WindowGuard guard(this);
  Window::killFocus(e);
  if (!guard.alive()) return;
  if (changed) {
    Time parsed;
    parsed.XXSXX(typed);
    if (typed.length() && parsed.seconds == 0) Edit::beep();
    setWindowLong(parsed.seconds);
  }
  changed = 0;
}

void EditTime::lButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) doCallBack(evLButtonDown, e);
}

void EditTime::rButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) Window::rButtonDown(e);
}

int EditTime::isIBeam(Event&) { return 1; }

void EditTime::drawText(int down) {
  bkgdMode(0);
  if (!isWindowEnabled()) textColor(kDisabledText);
  Point p = textPoint(down);
  textOut(p, caption.pText());
}

Point EditTime::textPoint(int) { return Point(3, 3); }
