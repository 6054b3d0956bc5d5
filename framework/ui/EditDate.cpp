#include "framework/ui/EditDate.h"

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"

Timer* EditDate::pTimer = nullptr;
int EditDate::direc = 1;

namespace {

constexpr long kDisabledText = 0x808080;
constexpr int kFirstSpinDelay = 300;
constexpr int kSpinRepeat = 30;

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

EditDate::EditDate(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  century = static_cast<std::int16_t>((style & kCentury) ? 1 : 0);
  const bool yearFirst = century && Date::getDateFormat() == 2;
  firstSeparator = static_cast<std::int16_t>(yearFirst ? 4 : 2);
  secondSeparator = static_cast<std::int16_t>(yearFirst ? 7 : 5);
  const Rect client = getClientRect();
  textRect = Rect(1, 1, client.width - 2, client.height - 2);
  if (!(style & kNoSpin) && Qel::pBitMapSpin) {
    const Rect spin = Qel::pBitMapSpin->rect();
    Rect at(attr.rect.width - spin.width, 0, spin.width, spin.height);
    setBitMap(*Qel::pBitMapSpin, at);
    textRect.width = static_cast<std::int16_t>(textRect.width - (spin.width - 1));
  }
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  defCallBack(callBack, evEditChange);
  Box::setWindowText(date.string().pText());
}

// A field destroyed while it spins leaves the shared timer unbound.
EditDate::~EditDate() {
  if (pTimer && pTimer->callBack.pObject == this) {
    pTimer->kill();
    pTimer->callBack = CallBack();
  }
  if (caretOn) DestroyCaret();
}

int EditDate::isA(ClassType t) { return t == ctBox || t == ctEditDate ? 1 : 0; }

// The shared timer lives in the framework's timer table; when the framework
// was started again that table is a new one and the timer is made anew.
Timer* EditDate::spinTimer() {
  if (pTimer && Timer::find(pTimer->id) == pTimer) return pTimer;
  pTimer = new Timer;
  return pTimer;
}

void EditDate::setWindowLong(long day) {
  date = day;
  Box::setWindowText((century ? date.stringCentury() : date.string()).pText());
  Event e(0, 0, 0);
  editChange(e);
}

long EditDate::getWindowLong() {
  date.checkRange();
  return date.dayNumber;
}

Rect EditDate::getTextRect() { return textRect; }

void EditDate::placeCaret(Window* field, int on, const String& typed) {
  if (!on) {
    DestroyCaret();
    return;
  }
  if (!field->hWnd) return;
  const int width = Qel::pFontDefault ? Qel::getTextExtent(typed, *Qel::pFontDefault) : 0;
  const Point at = field->plus(Point(width + 3, 3));
  CreateCaret(field->hWnd, nullptr, 1, 14);
  SetCaretPos(at.x, at.y);
  ShowCaret(field->hWnd);
}

void EditDate::setCaret() { placeCaret(this, caretOn, typed); }

void EditDate::clearEdit() {
  Edit::beep();
  date = Date::kBlank;
  typed = String();
  Box::setWindowText(typed.pText());
  setCaret();
}

// Digits only, in the Windows date order; the separators follow the digit
// before them by themselves.
void EditDate::character(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCharacter, e);
  if (!guard.alive() || e.handled) return;
  const int c = static_cast<unsigned char>(e.wParam);
  if (isDigit(c)) {
    e.handled = 1;
    const int before = static_cast<int>(typed.length());
    if (before >= maxTyped()) {
      Edit::beep();
      return;
    }
    changed = 1;
    const char digit[2] = {static_cast<char>(c), '\0'};
    typed += String(digit);
    if (before == firstSeparator - 1 || before == secondSeparator - 1) typed += Date::getSeperator();
    Box::setWindowText(typed.pText());
    setCaret();
    return;
  }
  if (c < 32) return;
  if (c == ' ') clearEdit();
  Edit::beep();
  e.handled = 1;
}

void EditDate::keyDown(Event& e) {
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
      const int n = static_cast<int>(typed.length());
      if (n == 0) {
        Edit::beep();
        return;
      }
      changed = 1;
      const int drop = (n == firstSeparator + 1 || n == secondSeparator + 1) ? 2 : 1;
      typed.subString(0, static_cast<unsigned>(n - drop));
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
void EditDate::setFocus(Event& e) {
  if (caretOn && Qel::pWinFocus == this) return;
  WindowGuard guard(this);
  Window::setFocus(e);
  if (!guard.alive()) return;
  entryTime = Edit::hundredths();
  changed = 0;
  caretOn = 1;
  typed = String();
  setCaret();
}

// The caption shows the value's standard text again; an entry that does not
// parse leaves the field blank.
void EditDate::killFocus(Event& e) {
  caretOn = 0;
  setCaret();
  WindowGuard guard(this);
  Window::killFocus(e);
  if (!guard.alive()) return;
  if (changed) {
    Date parsed;
    parsed.XXSXXSXX(typed, -1, century);
    if (typed.length() && parsed.checkRange().isBlank()) Edit::beep();
    parsed.checkRange();
    setWindowLong(parsed.dayNumber);
  }
  changed = 0;
}

int EditDate::overSpin(Event& e) {
  if (!bitmap.handle()) return 0;
  Point p = e.point();
  return rectBitMap(0).pointIn(p) ? 1 : 0;
}

// A press on the spin steps at once and, while held, again after 300
// milliseconds and then every 30; it spins only a field that has the focus.
void EditDate::lButtonDown(Event& e) {
  WindowGuard guard(this);
  const int spin = overSpin(e);
  if (caretOn && !spin && Edit::hundredths() - entryTime < Edit::doubleClickTime()) {
    doCallBack(evLButtonDoubleClick, e);
    if (!guard.alive()) return;
  }
  Window::setFocus();
  if (!guard.alive()) return;
  doCallBack(evLButtonDown, e);
  if (!guard.alive() || e.handled) return;
  if (!spin || Qel::pWinFocus != this) return;
  const Rect b = rectBitMap(0);
  direc = e.point().y - b.y < b.height / 2 ? 1 : -1;
  setWindowLong(getWindowLong() + direc);
  if (!guard.alive()) return;
  Timer* timer = spinTimer();
  if (!timer) return;
  setCapture();
  timer->callBack = CallBack(&EditDate::tick, this, evDefault);
  timer->start(kFirstSpinDelay);
}

void EditDate::tick(Event&) {
  Timer* timer = spinTimer();
  if (timer) timer->start(kSpinRepeat);
  setWindowLong(getWindowLong() + direc);
}

void EditDate::kill() {
  if (pTimer && Timer::find(pTimer->id) == pTimer) pTimer->kill();
  releaseCapture();
}

void EditDate::lButtonDoubleClick(Event& e) {
  if (overSpin(e)) return;
  Window::lButtonDoubleClick(e);
}

void EditDate::lButtonUp(Event& e) {
  WindowGuard guard(this);
  doCallBack(evLButtonUp, e);
  if (guard.alive() && !e.handled) kill();
}

void EditDate::mouseDragExit(Event& e) {
  WindowGuard guard(this);
  doCallBack(evMouseDragExit, e);
  if (guard.alive() && !e.handled) kill();
}

void EditDate::mouseDrag(Event& e) {
  WindowGuard guard(this);
  doCallBack(evMouseDrag, e);
  if (guard.alive() && !e.handled && !overSpin(e)) kill();
}

void EditDate::rButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) Window::rButtonDown(e);
}

int EditDate::isIBeam(Event& e) { return overSpin(e) ? 0 : 1; }

void EditDate::drawText(int down) {
  bkgdMode(0);
  if (!isWindowEnabled()) textColor(kDisabledText);
  Point p = textPoint(down);
  textOut(p, caption.pText());
}

Point EditDate::textPoint(int) { return Point(3, 3); }
