#include "app/shell/rules/RefreshSchedule.h"

namespace kvo::shell {

namespace {
constexpr long kHalfDay = kSecondsPerDay / 2;
constexpr int kShortestInterval = 16;
constexpr int kDefaultInterval = 15;
}  // namespace

int refreshInterval(int configuredSeconds) {
  if (configuredSeconds < kShortestInterval) return kDefaultInterval;
  if (configuredSeconds >= kHalfDay) return static_cast<int>(kHalfDay - 1);
  return configuredSeconds;
}

long refreshDeadline(long nowSeconds, int intervalSeconds) {
  return (nowSeconds + intervalSeconds) % kSecondsPerDay;
}

int refreshDue(long nowSeconds, long deadlineSeconds) {
  const long d = nowSeconds - deadlineSeconds;
  // Due at the deadline's own second: a strict comparison would come a
  // second late each time.
  return (d >= 0 && d < kHalfDay) || (d > -kSecondsPerDay && d < -kHalfDay) ? 1 : 0;
}

}  // namespace kvo::shell
