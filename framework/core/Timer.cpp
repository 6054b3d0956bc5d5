/*
 * Ties system timers on the application window to Timer objects through a 16-bit identifier. start
 * sets the system timer under the object's id, and tick takes the id from the event, finds the
 * object in Qel::pTimers and runs its callback.
 */
#include "framework/core/Timer.h"

#include "framework/core/Clock.h"
#include "framework/core/Hash.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"

std::uint16_t Timer::idTimerCnt = 0;

namespace {

HWND applicationWindow() {
  Window* applic = *Qel::pApplic();
  return applic ? applic->hWnd : nullptr;
}

}  // namespace

Timer::Timer() {
  do {
    ++idTimerCnt;
  } while (idTimerCnt == 0 || find(idTimerCnt));
  id = idTimerCnt;
  if (Qel::pTimers) Qel::pTimers->insert(this);
}

Timer::Timer(int id) : id(static_cast<std::uint16_t>(id)) {}

Timer::~Timer() {
  kill();
  if (Qel::pTimers) Qel::pTimers->remove(this);
}

unsigned Timer::start(int milliseconds) {
  // SetTimer follows only after the old timer is gone, so active stays 0 when no new one can be
  // made.
  kill();
  period = static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds);
  lastTick = Clock::tickCount();
  // Without an application window the system would make a thread timer
  // under another identifier, whose ticks no timer could claim.
  HWND hwnd = applicationWindow();
  if (!hwnd) return 0;
  active = SetTimer(hwnd, id, period, nullptr);
  return static_cast<unsigned>(active);
}

void Timer::kill() {
  if (!active) return;
  KillTimer(applicationWindow(), id);
  active = 0;
}

int Timer::compare(Object* other) {
  if (!other || !other->isA(ctTimer)) return -1;
  return static_cast<Timer*>(other)->id == id ? 0 : 1;
}

// Depends on id alone, as compare does; otherwise the probe in find would miss the registered
// timer.
unsigned int Timer::hash() { return static_cast<std::uint16_t>(id * 5713u); }

int Timer::isA(ClassType t) { return t == ctTimer ? 1 : 0; }

Timer* Timer::find(unsigned id) {
  if (!Qel::pTimers || id > 0xFFFF) return nullptr;
  Timer probe(static_cast<int>(id));
  return static_cast<Timer*>(Qel::pTimers->findLike(&probe));
}

void Timer::tick(Event& e) {
  Timer* timer = find(static_cast<unsigned>(e.wParam));
  if (!timer) return;
  // Set before the callback, so that the callback already sees this tick's time.
  timer->lastTick = Clock::tickCount();
  timer->callBack.doCallBack(e);
}
