/*
 * Checks when the frame refreshes its open documents, by timer and by command. FrameRun brings up
 * a frame with the given KVO.INI text, and a CountingDocument opened in it afterwards counts the
 * refresh calls. The tests step the harness clock instead of waiting, so deadlines can be checked
 * to the second.
 */
#include <gtest/gtest.h>

#include "framework/core/Clock.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Qel.h"
#include "tests/app_shell/FrameFixture.h"

using kvo::test::FrameRun;

namespace {

// A document window that counts the refreshes it was asked for.
class CountingDocument : public MdiChild {
 public:
  explicit CountingDocument(Attr& attr, CallBack& none) : MdiChild(attr, none) {}
  void refresh() override { ++refreshes; }
  int refreshes = 0;
};

CountingDocument* openDocument() {
  Attr attr(nullptr, Rect(0, 0, 200, 150), String("Document"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CallBack none;
  return new CountingDocument(attr, none);
}

// The seconds between the first two refreshes, stepping the clock by the
// timer's period.
int secondsBetweenRefreshes(FrameRun& run, CountingDocument* doc) {
  // In milliseconds, like the other clock values here.
  constexpr long kStep = 15;
  long elapsed = 0;
  long first = -1;
  while (elapsed < 120000) {
    run.harness->advanceClock(kStep);
    elapsed += kStep;
    if (doc->refreshes == 1 && first < 0) first = elapsed;
    // Adding 500 rounds to the nearest second, which absorbs the error of the 15 ms steps: a gap
    // of 15015 ms gives 15515 / 1000 = 15.
    if (doc->refreshes == 2) return static_cast<int>((elapsed - first + 500) / 1000);
  }
  return -1;
}

}  // namespace

// Time=5 and a missing Time both give 15 while 16 is kept, so 15 seconds is the default and also
// the shortest interval.
TEST(Refresh, IntervalFromKvoIni) {
  const struct {
    const char* ini;
    int seconds;
  } cases[] = {
      {"[Refresh]\r\nEnable=1\r\nTime=5\r\n", 15},
      {"[Refresh]\r\nEnable=1\r\nTime=16\r\n", 16},
      {"[Refresh]\r\nEnable=1\r\nTime=40\r\n", 40},
      {"[Refresh]\r\nEnable=1\r\n", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    FrameRun run(c.ini);
    CountingDocument* doc = openDocument();
    EXPECT_NE(run.frame()->refreshTimer.active, 0u);
    // Due at the deadline's own second.
    EXPECT_EQ(secondsBetweenRefreshes(run, doc), c.seconds);
  }
}

TEST(Refresh, OffWithoutTheSettingAndStoppedWhenSwitchedOff) {
  {
    FrameRun run;
    CountingDocument* doc = openDocument();
    EXPECT_EQ(run.frame()->refreshTimer.active, 0u) << "no KVO.INI: refresh off";
    run.harness->advanceClock(60000);
    EXPECT_EQ(doc->refreshes, 0);
  }
  FrameRun run("[Refresh]\r\nEnable=1\r\n");
  CountingDocument* doc = openDocument();
  run.harness->advanceClock(1100);
  EXPECT_EQ(doc->refreshes, 1);
  run.writeIni("[Refresh]\r\nEnable=0\r\n");
  // Called again so that the frame takes in the changed file.
  run.frame()->startRefreshTimer();
  EXPECT_EQ(run.frame()->refreshTimer.active, 0u);
  run.harness->advanceClock(60000);
  EXPECT_EQ(doc->refreshes, 1) << "stopped at once";
}

TEST(Refresh, ADeadlinePastMidnightFallsDueAfterMidnight) {
  FrameRun run("[Refresh]\r\nEnable=1\r\nTime=20\r\n");
  CountingDocument* doc = openDocument();
  Clock::set(2024, 3, 15, 23, 59, 50);
  // Restarted after the clock was set, so that the deadlines count from 23:59:50.
  run.frame()->startRefreshTimer();
  run.harness->advanceClock(1100);
  ASSERT_EQ(doc->refreshes, 1);
  EXPECT_EQ(run.frame()->refreshDeadline.seconds, 10) << "23:59:50 + 20 s is 00:00:10";
  // 1.1 s and 18 s after 23:59:50 make 00:00:09; the next second reaches 00:00:10.
  run.harness->advanceClock(18000);
  EXPECT_EQ(doc->refreshes, 1) << "00:00:09 is before the deadline";
  run.harness->advanceClock(1000);
  EXPECT_EQ(doc->refreshes, 2) << "due at the deadline, after midnight";
  run.harness->advanceClock(19000);
  EXPECT_EQ(doc->refreshes, 2);
  run.harness->advanceClock(1000);
  EXPECT_EQ(doc->refreshes, 3) << "and every 20 seconds after";
}

TEST(Refresh, TheRefreshCommandRefreshesEveryOpenDocument) {
  // Without a KVO.INI the timer is off, so both counts can come only from the command.
  FrameRun run;
  CountingDocument* first = openDocument();
  CountingDocument* second = openDocument();
  kvo::test::GuiHarness::command(run.harness->applicWindow(), 22);
  run.harness->pumpPending();
  EXPECT_EQ(first->refreshes, 1);
  EXPECT_EQ(second->refreshes, 1);
}
