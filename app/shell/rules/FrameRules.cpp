#include "app/shell/rules/FrameRules.h"

namespace kvo::shell {

bool isReindexDue(long todayDayNumber, long lastIndexDayNumber) {
  constexpr long kWeek = 7;
  return todayDayNumber - lastIndexDayNumber >= kWeek;
}

ModalPlace modalPlace(int ownerWidth, int modalWidth) {
  constexpr int kInset = 10;
  return {ownerWidth - modalWidth - kInset, kInset};
}

}  // namespace kvo::shell
