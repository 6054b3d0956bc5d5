/*
 * Supplies date, time and tick count either from the system or from a fixed moment held in this
 * file. set switches to the fixed moment, advance moves it and useSystem switches back. The state
 * is shared by the whole process and has no locking.
 */
#include "framework/core/Clock.h"

namespace {

// A fixed clock keeps its moment as a FILETIME count (100 ns units), so
// advancing it carries over midnight, month and year ends correctly.
bool fixed = false;
ULONGLONG fixedMoment = 0;
DWORD fixedTicks = 0;

constexpr ULONGLONG kUnitsPerMillisecond = 10000;

ULONGLONG toUnits(const SYSTEMTIME& st) {
  FILETIME ft{};
  // An impossible date such as 30 February gives 0.
  if (!SystemTimeToFileTime(&st, &ft)) return 0;
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

SYSTEMTIME fromUnits(ULONGLONG units) {
  FILETIME ft{static_cast<DWORD>(units & 0xFFFFFFFF), static_cast<DWORD>(units >> 32)};
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  return st;
}

}  // namespace

SYSTEMTIME Clock::now() {
  // The conversion back also fills in the day of the week, which set leaves out.
  if (fixed) return fromUnits(fixedMoment);
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return st;
}

void Clock::today(int& day, int& month, int& year) {
  const SYSTEMTIME st = now();
  day = st.wDay;
  month = st.wMonth;
  year = st.wYear;
}

void Clock::timeOfDay(int& hours, int& minutes, int& seconds) {
  const SYSTEMTIME st = now();
  hours = st.wHour;
  minutes = st.wMinute;
  seconds = st.wSecond;
}

DWORD Clock::tickCount() { return fixed ? fixedTicks : GetTickCount(); }

void Clock::set(int year, int month, int day, int hours, int minutes, int seconds) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hours);
  st.wMinute = static_cast<WORD>(minutes);
  st.wSecond = static_cast<WORD>(seconds);
  // Ticks are taken over only when leaving the system clock; setting a fixed clock again keeps its
  // count, so ticks do not jump with the date.
  if (!fixed) fixedTicks = GetTickCount();
  fixedMoment = toUnits(st);
  fixed = true;
}

void Clock::advance(long milliseconds) {
  if (!fixed) return;
  // Advancing by 1500 ms adds 15,000,000 units to the moment and 1500 to the ticks.
  fixedMoment += static_cast<ULONGLONG>(static_cast<LONGLONG>(milliseconds) * static_cast<LONGLONG>(kUnitsPerMillisecond));
  fixedTicks += static_cast<DWORD>(milliseconds);
}

void Clock::useSystem() { fixed = false; }

bool Clock::isFixed() { return fixed; }
