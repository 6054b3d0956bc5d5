#pragma once

#include <array>

// An appointment keeps one logical column per state; where one letter
// stands for them, the first state set in this order gives it.
namespace kvo::schedule {

// The appointment table's state columns, in the order that decides the
// letter: To Confirm, Confirmed, Arrived, Completed, No Show, Reschedule,
// Canceled.
constexpr std::array<int, 7> kStateColumns = {8, 9, 10, 11, 12, 17, 19};

// The position in kStateColumns of the first state set (isSet answers a
// column); -1 when none is.
template <class IsSet>
int firstState(IsSet isSet) {
  for (int n = 0; n < static_cast<int>(kStateColumns.size()); ++n) {
    if (isSet(kStateColumns[n])) return n;
  }
  return -1;
}

}  // namespace kvo::schedule
