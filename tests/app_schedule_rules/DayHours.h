#pragma once

#include <utility>
#include <vector>

#include "app/schedule/rules/ScheduleEngine.h"

namespace kvo::schedule::test {

// The encoded time of hours and minutes.
constexpr long at(int hours, int minutes) { return kTimeOffset + hours * 3600L + minutes * 60L; }

// A weekday's hours: the slot (and default) length and up to four periods.
inline DayHours hours(long slot, std::vector<std::pair<long, long>> periods) {
  DayHours h;
  h.slotMinutes = slot;
  h.defaultMinutes = slot;
  for (std::size_t k = 0; k < periods.size() && k < 4; ++k) {
    h.begin[k] = periods[k].first;
    h.end[k] = periods[k].second;
  }
  return h;
}

}  // namespace kvo::schedule::test
