#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Timer.h"

// Announces the end of a report job: beeps from the framework timer for two
// seconds of framework-clock time, so the program stays responsive. It owns
// itself and goes when the time is up, because the wrapper that started it
// is usually destroyed as soon as its owner hears the job ended.
class KVO_API ReportBeep : public Object {
 public:
  ReportBeep(const ReportBeep&) = delete;
  ReportBeep& operator=(const ReportBeep&) = delete;

  static void announce();

  // The sound of one beep (MessageBeep(0)); tests count them.
  static void (*pSound)();

  static constexpr DWORD kLength = 2000;
  static constexpr int kPeriod = 250;

 private:
  ReportBeep();
  ~ReportBeep() override = default;
  void tick(Event& e);

  DWORD endTick = 0;
  Timer timer;
};
