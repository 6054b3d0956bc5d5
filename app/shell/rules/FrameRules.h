#pragma once

namespace kvo::shell {

// The weekly full re-index is due when the last one is at least seven days
// old; a blank date (the smallest day number) is always due.
bool isReindexDue(long todayDayNumber, long lastIndexDayNumber);

}  // namespace kvo::shell
