/*
 * Checks the frame's time and date rules with plain numbers, without building a frame or a window.
 * Times are seconds since midnight that wrap at kSecondsPerDay, while the reindex rule compares
 * day numbers.
 */
#include <gtest/gtest.h>

#include "app/documents/rules/ModalPlace.h"
#include "app/shell/rules/FrameRules.h"
#include "app/shell/rules/RefreshSchedule.h"

using namespace kvo::shell;
using kvo::documents::ModalPlace;
using kvo::documents::modalPlace;

TEST(RefreshSchedule, IntervalFromTheSetting) {
  // The result is held between 15 and 43199 seconds. The upper end is one second short of half a
  // day, the span within which a passed deadline still counts as due.
  const struct {
    int configured;
    int interval;
  } cases[] = {{0, 15}, {5, 15}, {15, 15}, {16, 16}, {300, 300}, {43199, 43199}, {43200, 43199}, {100000, 43199}};
  for (const auto& c : cases) EXPECT_EQ(refreshInterval(c.configured), c.interval) << c.configured;
}

TEST(RefreshSchedule, DeadlineWrapsAtMidnight) {
  const long before = kSecondsPerDay - 5;
  const long deadline = refreshDeadline(before, 15);
  EXPECT_EQ(deadline, 10) << "planned at 23:59:55 for 00:00:10";
  const struct {
    long now;
    int due;
  } cases[] = {{before, 0}, {kSecondsPerDay - 1, 0}, {0, 0}, {9, 0}, {10, 1}, {11, 1}, {3600, 1}};
  for (const auto& c : cases) EXPECT_EQ(refreshDue(c.now, deadline), c.due) << "at " << c.now;
}

TEST(RefreshSchedule, DueWhenTheDeadlineLiesLessThanHalfADayBack) {
  // With now at 100 and the deadline at 86300 the clock has wrapped, so the deadline lies 200
  // seconds back and is due. With the two swapped it lies 200 seconds ahead and is not.
  const struct {
    long now;
    long deadline;
    int due;
  } cases[] = {
      {1000, 1000, 1}, {1001, 1000, 1},         {1000 + 43199, 1000, 1}, {1000 + 43200, 1000, 0},
      {999, 1000, 0},  {100, kSecondsPerDay - 100, 1}, {kSecondsPerDay - 100, 100, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(refreshDue(c.now, c.deadline), c.due) << c.now << " vs " << c.deadline;
}

TEST(FrameRules, WeeklyReindexAndModalPlace) {
  const long today = 2460385;
  EXPECT_FALSE(isReindexDue(today, today - 6));
  EXPECT_TRUE(isReindexDue(today, today - 7));
  EXPECT_TRUE(isReindexDue(today, 1721425)) << "a blank date";
  EXPECT_TRUE(isReindexDue(today, 0));
  const ModalPlace at = modalPlace(800, 300);
  // 800 - 300 - 10 = 490.
  EXPECT_EQ(at.left, 490);
  EXPECT_EQ(at.top, 10);
}
