#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"

// The framework's clock: every "today", "now" and tick count of the system
// comes from here, never from the system directly. Tests fix it at a moment
// and move it on; otherwise it reads the system's local time.
class KVO_API Clock {
 public:
  // Local date and time now (milliseconds included).
  static SYSTEMTIME now();
  static void today(int& day, int& month, int& year);
  static void timeOfDay(int& hours, int& minutes, int& seconds);
  // Milliseconds since start, as GetTickCount.
  static DWORD tickCount();

  // Fixes the clock at a local moment; the tick count keeps its value.
  static void set(int year, int month, int day, int hours, int minutes, int seconds);
  // Moves a fixed clock (and its tick count) on; nothing for the system clock.
  static void advance(long milliseconds);
  // Back to the system's clock.
  static void useSystem();
  static bool isFixed();
};
