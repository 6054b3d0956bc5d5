#pragma once

namespace kvo::shell {

// The periodic refresh of the open documents: how long to wait between two
// refreshes and when the next one is due, as times of day in seconds.
constexpr long kSecondsPerDay = 86400;

// The interval of the KVO.INI [Refresh] Time value: below 16 seconds it is
// 15; an interval must stay under half a day, because a deadline more than
// 12 hours ahead reads as one already passed.
int refreshInterval(int configuredSeconds);

// The deadline interval seconds after the time of day now, wrapped into one
// day: a refresh planned shortly before midnight falls due shortly after it.
long refreshDeadline(long nowSeconds, int intervalSeconds);

// 1 when the deadline lies less than 12 hours before now (across midnight
// too), the framework clock's rule for a passed time.
int refreshDue(long nowSeconds, long deadlineSeconds);

}  // namespace kvo::shell
