#include "framework/ui/EditDate.h"

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"

Timer* EditDate::pTimer = nullptr;
int EditDate::direc = 1;

namespace {

constexpr int kFirstSpinDelay = 300;
constexpr int kSpinRepeat = 30;

}  // namespace

EditDate::EditDate(Attr& attr, CallBack& callBack) : EntryField(attr, callBack) {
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
  Box::setWindowText(date.string().pText());
}

// A field destroyed while it spins leaves the shared timer unbound.
EditDate::~EditDate() {
  if (pTimer && pTimer->callBack.pObject == this) {
    pTimer->kill();
    pTimer->callBack = CallBack();
  }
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

// Digits only, in the Windows date order.
String EditDate::typedFor(int c) {
  if (c < '0' || c > '9') return String();
  const char digit[2] = {static_cast<char>(c), '\0'};
  return String(digit);
}

String EditDate::separatorAfter(int before) {
  return before == firstSeparator - 1 || before == secondSeparator - 1 ? Date::getSeperator() : String();
}

// Right after a separator, the separator goes with the digit before it.
int EditDate::keptAfterBackspace(int length) {
  return length - (length == firstSeparator + 1 || length == secondSeparator + 1 ? 2 : 1);
}

bool EditDate::yearFirst() { return Date::getDateFormat() == 2; }

bool EditDate::typedFullYear() const { return !century && typed.length() == 10; }

bool EditDate::typedOddYear() const { return !century && typed.length() == 9; }

// A four-digit year typed into a two-digit field is taken as that year;
// three digits fit neither form and leave the field blank with a beep.
void EditDate::commitTyped() {
  Date parsed;
  if (!typedOddYear()) parsed.XXSXXSXX(typed, -1, century || typedFullYear());
  if (typed.length() && parsed.checkRange().isBlank()) Edit::beep();
  parsed.checkRange();
  setWindowLong(parsed.dayNumber);
}

void EditDate::clearValue() { date = Date::kBlank; }

void EditDate::focusTaken() { entryTime = Edit::hundredths(); }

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

int EditDate::isIBeam(Event& e) { return overSpin(e) ? 0 : 1; }
