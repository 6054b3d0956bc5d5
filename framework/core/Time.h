#pragma once

#include <cstdint>

#include "framework/core/Object.h"
#include "framework/core/String.h"

// A time of day in seconds since midnight; 0 means no time (blank), so a
// typed midnight is kept as one second past it.
class KVO_API Time : public Object {
 public:
  Time() = default;
  explicit Time(long seconds) : seconds(static_cast<std::int32_t>(seconds)) {}

  // Values beyond 23:59:59 give the blank time.
  Time& setTime(int hours, int minutes, int seconds);
  void getTime(int& hours, int& minutes, int& seconds) const;
  // The framework clock's time of day plus minutes.
  Time& dosTime(int minutes);
  Time& addTime(int minutes);
  Time& addTimeSeconds(int seconds);
  // Sets this time to now and answers 1 when t lies strictly between 0 and
  // 12 hours before it, also across midnight.
  int timeUp(const Time& t);
  // Hours and minutes in the Windows format; empty for the blank time.
  String string();
  // A typed time; impossible ones give the blank time.
  Time& XXSXX(const String& text);

  // (Re)reads the Windows time settings.
  static void profile();
  // The string() text of a stored time text (seconds + 1,000,000, as an
  // amount text), at most n characters and a NUL into destination (n + 1 bytes).
  static void timcopy(char* destination, const char* text, int n);

  std::int32_t seconds = 0;

  // 1 the 12-hour clock with AM/PM, 0 the 24-hour clock; -1 unread.
  static int timeFormat;
  static String* pStringSeperator;
  static String* pStringTimeFormat;
  static String* pStringReturn;
};
