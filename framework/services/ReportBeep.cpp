/*
 * Sounds one beep at once and repeats it from a timer until the object deletes itself.
 */
#include "framework/services/ReportBeep.h"

#include "framework/core/CallBack.h"
#include "framework/core/Clock.h"

namespace {

void systemBeep() { MessageBeep(0); }

}  // namespace

void (*ReportBeep::pSound)() = &systemBeep;

ReportBeep::ReportBeep() : endTick(Clock::tickCount() + kLength) {
  timer.callBack = CallBack(&ReportBeep::tick, this, evDefault);
}

void ReportBeep::announce() {
  pSound();
  auto* beeper = new ReportBeep();
  // Without a running timer no tick would come to delete the object.
  if (beeper && !beeper->timer.start(kPeriod)) delete beeper;
}

void ReportBeep::tick(Event&) {
  // The signed difference stays right when the tick counter wraps past zero.
  if (static_cast<long>(Clock::tickCount() - endTick) >= 0) {
    delete this;
    return;
  }
  pSound();
}
