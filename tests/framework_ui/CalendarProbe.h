#pragma once

#include <cstdint>

#include "framework/core/Date.h"
#include "framework/ui/Calendar.h"

// The day number of a date.
inline long day(int d, int m, int y) {
  Date date;
  return date.setDayMonthYear(d, m, y).dayNumber;
}

// A calendar at its default place, not yet shown.
inline Calendar* makeCalendar() {
  Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String());
  CallBack none;
  return new Calendar(attr, none);
}
