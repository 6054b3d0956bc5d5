#include "app/shell/rules/FrameRules.h"

namespace kvo::shell {

bool isReindexDue(long todayDayNumber, long lastIndexDayNumber) {
  constexpr long kWeek = 7;
  return todayDayNumber - lastIndexDayNumber >= kWeek;
}

}  // namespace kvo::shell
