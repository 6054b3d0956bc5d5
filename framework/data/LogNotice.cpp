/*
 * Shows a text in the application title while beeping, then keeps a quiet wait and calls the owner
 * back. The constructor saves the old title and starts the timer; each tick picks the phase from
 * the time since started. The destructor ends a notice early without calling done.
 */
#include "framework/data/LogNotice.h"

#include <windows.h>

#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"

LogNotice::LogNotice(const String& text, long beepMilliseconds, long quietMilliseconds, void (*done)(void*),
                     void* context)
    : started(Clock::tickCount()), beepTime(beepMilliseconds), quietTime(quietMilliseconds), pDone(done),
      pContext(context) {
  Window* applic = *Qel::pApplic();
  if (applic) {
    savedTitle = applic->getWindowText();
    applic->setWindowText(text.pText());
  }
  MessageBeep(0);
  timer.callBack = CallBack(&LogNotice::tick, this, evDefault);
  // Without a timer the notice cannot wait: it ends at once.
  if (!applic || !applic->hwnd() || !timer.start(kBeepPeriod)) {
    Event none;
    // Backdating the start by both phases makes tick see them as over, so done runs before the
    // constructor returns.
    started -= static_cast<DWORD>(beepTime + quietTime);
    tick(none);
  }
}

LogNotice::~LogNotice() {
  timer.kill();
  if (isTitleShown) restoreTitle();
}

void LogNotice::restoreTitle() {
  isTitleShown = false;
  if (Window* applic = *Qel::pApplic()) applic->setWindowText(savedTitle.pText());
}

void LogNotice::tick(Event&) {
  if (!isActive) return;
  const long elapsed = static_cast<long>(Clock::tickCount() - started);
  if (elapsed < beepTime) {
    MessageBeep(0);
    return;
  }
  if (isTitleShown) restoreTitle();
  if (elapsed < beepTime + quietTime) return;
  timer.kill();
  isActive = false;
  // Comes last, since nothing of the object is used after the call.
  if (pDone) pDone(pContext);
}
