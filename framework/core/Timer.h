#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/CallBack.h"
#include "framework/core/Object.h"

// The framework's periodic tick: a system timer on the application window
// whose ticks call callBack. Timers made with the default constructor are
// kept in Qel::pTimers by identifier; a tick reaches only the timer of its
// identifier, and a tick for an identifier no timer holds is ignored.
class KVO_API Timer : public Object {
 public:
  // A new identifier, kept in Qel::pTimers.
  Timer();
  // A probe for the timer of an identifier; kept nowhere.
  explicit Timer(int id);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() override;

  // Restarts the timer with the period; answers the system's timer (0 when
  // none was available).
  unsigned start(int milliseconds);
  void kill();

  int compare(Object* other) override;
  unsigned int hash() override;
  int isA(ClassType t) override;

  // Routes a WM_TIMER Event of the application window to its timer.
  static void tick(Event& e);
  // The running timer of an identifier; null when none.
  static Timer* find(unsigned id);

  CallBack callBack;
  std::uint16_t id = 0;
  UINT_PTR active = 0;
  // Period and the framework clock's tick count at the start or last tick;
  // tests that move the clock deliver the ticks that fall due.
  DWORD period = 0;
  DWORD lastTick = 0;

  // The last identifier handed out. Identifiers only grow; after a wrap the
  // ones still in use are skipped, so two timers never share one.
  static std::uint16_t idTimerCnt;
};
