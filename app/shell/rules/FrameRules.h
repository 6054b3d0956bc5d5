#pragma once

namespace kvo::shell {

// The weekly full re-index is due when the last one is at least seven days
// old; a blank date (the smallest day number) is always due.
bool isReindexDue(long todayDayNumber, long lastIndexDayNumber);

// Where a modal window opens over its owner: 10 pixels in from the owner's
// top-right corner.
struct ModalPlace {
  int left;
  int top;
};
ModalPlace modalPlace(int ownerWidth, int modalWidth);

}  // namespace kvo::shell
