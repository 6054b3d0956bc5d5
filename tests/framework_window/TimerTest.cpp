/*
 * Checks that a tick reaches the callback of the timer whose id it carries, whether WM_TIMER is
 * sent straight to the application window, arrives through the message loop or comes from moving
 * the harness clock. Later tests cover lookup, deletion and the choice of ids. The harness is
 * built first in each test, so local timers are destroyed before the application closes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "framework/core/Timer.h"
#include "tests/framework_window/Recorder.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

TEST(Timer, TwoTimersReachOnlyTheirOwnCallbacks) {
  GuiHarness h;
  Recorder first, second;
  Timer a, b;
  a.callBack = first.on(evDefault);
  b.callBack = second.on(evDefault);
  EXPECT_EQ(b.id, a.id + 1);
  // One-minute periods keep system ticks out of this short test, so the counts come from the
  // messages sent below.
  a.start(60000);
  b.start(60000);
  SendMessageA(h.applicWindow(), WM_TIMER, a.id, 0);
  SendMessageA(h.applicWindow(), WM_TIMER, b.id, 0);
  SendMessageA(h.applicWindow(), WM_TIMER, b.id, 0);
  // This id belongs to neither timer, so the counts must stay at 1 and 2.
  SendMessageA(h.applicWindow(), WM_TIMER, b.id + 100, 0);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 2);
  ASSERT_FALSE(first.events.empty());
  EXPECT_EQ(first.events[0].message, static_cast<unsigned>(WM_TIMER));
  EXPECT_EQ(first.events[0].wParam, a.id);
}

TEST(Timer, SystemTicksArriveThroughTheLoop) {
  GuiHarness h;
  Recorder first, second;
  Timer a, b;
  a.callBack = first.on(evDefault);
  b.callBack = second.on(evDefault);
  ASSERT_NE(a.start(10), 0u);
  ASSERT_NE(b.start(15), 0u);
  EXPECT_TRUE(h.pumpUntil([&] { return first.calls >= 2 && second.calls >= 2; }));
  for (const Event& e : first.events) EXPECT_EQ(e.wParam, a.id);
  for (const Event& e : second.events) EXPECT_EQ(e.wParam, b.id);
  a.kill();
  EXPECT_EQ(a.active, 0u);
}

TEST(Timer, MovingTheClockDeliversTheTicksThatFallDue) {
  GuiHarness h;
  Recorder fast, slow;
  Timer a, b;
  a.callBack = fast.on(evDefault);
  b.callBack = slow.on(evDefault);
  a.start(100000);
  b.start(250000);
  // Fast ticks fall due at 100, 200, 300, 400 and 500 s, slow ones at 250 and 500 s; a tick due
  // exactly at the target counts.
  h.advanceClock(500000);
  EXPECT_EQ(fast.calls, 5);
  EXPECT_EQ(slow.calls, 2);
  h.advanceClock(50000);
  EXPECT_EQ(slow.calls, 2) << "the next slow tick is due at 750 s";
  h.advanceClock(200000);
  EXPECT_EQ(slow.calls, 3);
  EXPECT_EQ(fast.calls, 7);
  a.kill();
  h.advanceClock(1000000);
  EXPECT_EQ(fast.calls, 7) << "a stopped timer does not tick";
}

TEST(Timer, ProbesFindTimersAndDestroyedTimersAreForgotten) {
  GuiHarness h;
  Recorder r;
  auto* t = new Timer;
  const unsigned id = t->id;
  Timer probe(static_cast<int>(id));
  EXPECT_EQ(probe.compare(t), 0);
  EXPECT_EQ(Qel::pTimers->findLike(&probe), t);
  EXPECT_EQ(probe.compare(&r), -1);
  t->callBack = r.on(evDefault);
  t->start(60000);
  delete t;
  EXPECT_EQ(Timer::find(id), nullptr);
  SendMessageA(h.applicWindow(), WM_TIMER, id, 0);
  EXPECT_EQ(r.calls, 0) << "a tick for a timer no longer kept is ignored";
}

TEST(Timer, IdentifiersNeverCollideAfterTheCounterWraps) {
  GuiHarness h;
  Timer low;
  const std::uint16_t kept = low.id;
  Timer::idTimerCnt = static_cast<std::uint16_t>(0xFFFE);
  Timer top;
  EXPECT_EQ(top.id, 0xFFFF);
  // The next candidate is now the id that low still holds, so it must be skipped.
  Timer::idTimerCnt = static_cast<std::uint16_t>(kept - 1);
  Timer next;
  EXPECT_NE(next.id, kept);
  EXPECT_NE(next.id, 0);
  EXPECT_EQ(next.id, kept + 1);
}
