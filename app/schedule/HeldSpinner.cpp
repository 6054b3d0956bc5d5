/*
 * Runs a press-and-hold spinner: down steps once, captures the mouse for the form and starts the
 * timer, tick restarts it and steps again, and up ends both. The running timer is the mark that a
 * hold is on.
 */
#include "app/schedule/HeldSpinner.h"

#include <windows.h>

#include <utility>

#include "framework/core/BitMap.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"

HeldSpinner::HeldSpinner() { repeat.callBack = CallBack(&HeldSpinner::tick, this, evDefault); }

HeldSpinner::~HeldSpinner() {
  // The form may be going already: the capture is released directly.
  if (repeat.active) ReleaseCapture();
  repeat.kill();
}

void HeldSpinner::attach(Window* face, int bitmapId, Window* form, Step onStep) {
  spinner = face;
  holder = form;
  step = std::move(onStep);
  if (!spinner) return;
  BitMap bitmap(bitmapId, 1);
  Rect centred(0x8000, 0, 0, 0);
  spinner->setBitMap(bitmap, centred);
  spinner->insertCallBack(CallBack(&HeldSpinner::down, this, evLButtonDown));
  spinner->insertCallBack(CallBack(&HeldSpinner::down, this, evLButtonDoubleClick));
  spinner->insertCallBack(CallBack(&HeldSpinner::up, this, evLButtonUp));
  spinner->insertCallBack(CallBack(&HeldSpinner::up, this, evMouseDragExit));
}

void HeldSpinner::down(Event& e) {
  e.handled = 1;
  if (!spinner) return;
  spinner->setFocus();
  // An x of 20 steps back, 21 forward.
  direction = e.point().x < kHalf ? -1 : 1;
  if (step) step(direction);
  if (holder) holder->setCapture();
  repeat.start(kFirstRepeat);
}

void HeldSpinner::tick(Event&) {
  // Restarted before the step, so a release handled during the step can still stop the timer.
  repeat.start(kNextRepeat);
  if (step) step(direction);
}

void HeldSpinner::up(Event& e) {
  e.handled = 1;
  // Release and drag exit both arrive here; the second finds the timer stopped and leaves the
  // capture alone.
  if (!repeat.active) return;
  repeat.kill();
  if (holder) holder->releaseCapture();
}
