/*
 * Tests the message loop and the static state around it: idle work, the modal slot, window lookup,
 * the cursor, registered messages and the life of the shared resources. Qel::onIdle steers the
 * loop: at 1 it takes idle steps instead of waiting, and the answer of the evIdle callbacks
 * decides whether it stays at 1. begModal returns only when its loop ends, so what should happen
 * inside is queued with answerModal beforehand. A quit message, failure flag or modal slot left
 * over by a test is cleared by that test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "tests/framework_window/Recorder.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

TEST(Kernel, IdleCallbackKeepingTheFlagKeepsTheLoopIdling) {
  GuiHarness h;
  h.pumpPending();
  EXPECT_EQ(Qel::onIdle, 0) << "no idle work: the loop may wait";

  Recorder job(1);
  h.applic()->insertCallBack(job.on(evIdle));
  // Pumping has left the flag at 0, so it is raised by hand for the first step; after that the
  // job's answer of 1 keeps it up.
  Qel::onIdle = 1;
  ASSERT_TRUE(h.pumpUntil([&] { return job.calls >= 5; }));
  EXPECT_EQ(Qel::onIdle, 1);
  for (std::int16_t seen : job.seenHandled) EXPECT_EQ(seen, 1);

  // With an answer of 0 the next idle step still runs the job once and then leaves the flag at 0.
  job.answer = 0;
  const int before = job.calls;
  Qel::idle();
  EXPECT_EQ(job.calls, before + 1);
  EXPECT_EQ(Qel::onIdle, 0);
  h.pumpPending();
  EXPECT_EQ(job.calls, before + 1) << "with the flag cleared no further idle step runs";
}

TEST(Kernel, PeekMessageWaitsOnlyWhenNoIdleWorkIsWanted) {
  GuiHarness h;
  h.pumpPending();
  MSG m{};
  Qel::onIdle = 1;
  EXPECT_EQ(Qel::peekMessage(&m), 0) << "empty queue, idle work wanted: answers at once";
  // The message is posted before the flag is cleared, because peekMessage would wait on an empty
  // queue once no idle work is wanted.
  PostMessageA(h.applicWindow(), WM_USER + 7, 3, 4);
  Qel::onIdle = 0;
  ASSERT_EQ(Qel::peekMessage(&m), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 7));
  EXPECT_EQ(m.wParam, 3u);
}

// Each idle call takes one start-up step and leaves the flag at 1 while more remain. The third
// call runs the last step and then evIdle, whose answer of 0 clears the flag. The second step
// returns false, which does not keep the third from running.
TEST(Kernel, StartUpStepsRunOnePerIdleCallThenTheWindowIdle) {
  GuiHarness h;
  std::vector<int> order;
  Recorder idle(0);
  idle.action = [&](Event&) { order.push_back(0); };
  h.applic()->insertCallBack(idle.on(evIdle));
  h.applic()->startupSteps.push_back([&] { order.push_back(1); return true; });
  h.applic()->startupSteps.push_back([&] { order.push_back(2); return false; });
  h.applic()->startupSteps.push_back([&] { order.push_back(3); return true; });
  Qel::idle();
  EXPECT_EQ(Qel::onIdle, 1);
  Qel::idle();
  EXPECT_EQ(Qel::onIdle, 1);
  Qel::idle();
  EXPECT_EQ(Qel::onIdle, 0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
}

TEST(Kernel, LoaderFailureClosesTheApplication) {
  GuiHarness h;
  Qel::loaderFailure = 1;
  Qel::idle();
  // The flag is static and is lowered before the loop runs, so that a single idle step sees the
  // failure. The application still exists at this point and is closed in runLoop.
  Qel::loaderFailure = 0;
  EXPECT_EQ(Qel::onIdle, 0);
  EXPECT_EQ(h.applic()->startupErrors, 1);
  EXPECT_EQ(h.runLoop(), 0);
  EXPECT_EQ(h.applic(), nullptr);
}

TEST(Kernel, DispatchReturnsAfterOneIdleStep) {
  GuiHarness h;
  Recorder job(1);
  h.applic()->insertCallBack(job.on(evIdle));
  Recorder posted(1);
  h.applic()->insertCallBack(posted.on(evDefaultHandler));
  h.pumpPending(50);
  // Counted only now, because the pumping above may already have run the job.
  const int before = job.calls;
  PostMessageA(h.applicWindow(), WM_USER + 1, 0, 0);
  Qel::onIdle = 1;
  // The job answers 1 and would keep the loop idling for ever, yet dispatch comes back after one
  // step. It returns 1 to go on and, as the next test shows, 0 at quit.
  EXPECT_EQ(Qel::dispatch(), 1);
  EXPECT_EQ(job.calls, before + 1);
  ASSERT_FALSE(posted.events.empty());
  EXPECT_EQ(posted.events.back().message, static_cast<unsigned>(WM_USER + 1)) << "messages first, then the idle step";
}

TEST(Kernel, DispatchEndsAtQuitAndLeavesItForTheOuterLoop) {
  GuiHarness h;
  PostQuitMessage(5);
  EXPECT_EQ(Qel::dispatch(), 0);
  MSG m{};
  // Removing the quit message proves that it was left in the queue and also keeps it from ending
  // the loop of a later test.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 5u);
}

// While a modal window holds the slot, other windows answer HTNOWHERE to the hit test and 1 to
// WM_SETCURSOR, which stops further cursor handling. The focus is put outside the modal window on
// purpose, to show that keys are not blocked.
TEST(Kernel, ModalSlotBlocksTheMouseOutsideTheModalWindow) {
  GuiHarness h;
  View* modal = childView(h.applic(), Rect(0, 0, 100, 100));
  View* inner = childView(modal, Rect(5, 5, 20, 20));
  View* other = childView(h.applic(), Rect(200, 0, 100, 100));
  Recorder keys(1);
  Qel::pWinFocus = other;
  other->insertCallBack(keys.on(evKeyDown));
  LRESULT hitOther = -1, cursorOther = -1, hitModal = -1, hitInner = -1;
  h.answerModal([&](Window* w) {
    EXPECT_EQ(w, modal);
    hitOther = SendMessageA(other->hWnd, WM_NCHITTEST, 0, MAKELPARAM(250, 50));
    cursorOther = SendMessageA(other->hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(other->hWnd), HTCLIENT);
    // The hit test takes screen coordinates. The point (10, 10) of the modal window also lies in
    // the inner view, which covers 5 to 25 both ways, so one point serves both.
    POINT inside{10, 10};
    ClientToScreen(modal->hWnd, &inside);
    hitModal = SendMessageA(modal->hWnd, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
    hitInner = SendMessageA(inner->hWnd, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
    GuiHarness::key(other->hWnd, 'A');
    Qel::endModal();
  });
  Qel::begModal(modal);
  EXPECT_EQ(hitOther, HTNOWHERE);
  EXPECT_EQ(cursorOther, 1);
  EXPECT_NE(hitModal, HTNOWHERE);
  EXPECT_NE(hitInner, HTNOWHERE) << "descendants of the modal window take the mouse";
  EXPECT_EQ(keys.calls, 1) << "keyboard input still reaches the focused window";
  EXPECT_EQ(*Qel::pWinModal(), nullptr);
}

TEST(Kernel, DestroyingAnyFrameworkWindowEndsTheModalLoop) {
  GuiHarness h;
  View* modal = childView(h.applic(), Rect(0, 0, 100, 100));
  View* bystander = childView(h.applic(), Rect(200, 0, 100, 100));
  // Nothing calls endModal here: closing an unrelated view is enough to end the loop, while the
  // modal view itself lives on.
  h.answerModal([&](Window*) { PostMessageA(bystander->hWnd, WM_CLOSE, 0, 0); });
  Qel::begModal(modal);
  EXPECT_EQ(*Qel::pWinModal(), nullptr);
  EXPECT_EQ(h.applic()->children.findLike(bystander), nullptr);
  EXPECT_NE(h.applic()->children.findLike(modal), nullptr);
}

// A modal window opened from inside another's loop gives the slot back
// when it ends, and the outer loop goes on until its own window ends; an
// outer window destroyed meanwhile ends its loop with the inner one.
TEST(Kernel, ANestedModalWindowGivesTheSlotBack) {
  for (const bool isOuterDestroyed : {false, true}) {
    GuiHarness h;
    View* outer = childView(h.applic(), Rect(0, 0, 100, 100));
    View* inner = childView(h.applic(), Rect(200, 0, 100, 100));
    Window* afterInner = nullptr;
    int answered = 0;
    h.answerModal([&](Window* w) {
      if (w != outer) return;
      ++answered;
      // This runs inside the outer loop and returns only when the inner loop has ended, so the
      // slot read next shows what the inner loop gave back.
      Qel::begModal(inner);
      afterInner = *Qel::pWinModal();
      if (!isOuterDestroyed) Qel::endModal();
    });
    h.answerModal([&](Window* w) {
      EXPECT_EQ(w, inner);
      // The outer window's close is posted first, so it goes while the inner loop is running. The
      // slot must then come back as null, not as a pointer to the destroyed window.
      if (isOuterDestroyed) PostMessageA(outer->hWnd, WM_CLOSE, 0, 0);
      PostMessageA(inner->hWnd, WM_CLOSE, 0, 0);
    });
    Qel::begModal(outer);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(*Qel::pWinModal(), nullptr);
    EXPECT_EQ(afterInner, isOuterDestroyed ? nullptr : outer) << isOuterDestroyed;
  }
}

TEST(Kernel, QuitInsideAModalLoopEndsItAndKeepsTheSlot) {
  GuiHarness h;
  View* modal = childView(h.applic(), Rect(0, 0, 100, 100));
  h.answerModal([](Window*) { PostQuitMessage(9); });
  Qel::begModal(modal);
  EXPECT_EQ(*Qel::pWinModal(), modal);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the outer loop still sees the quit";
  EXPECT_EQ(m.wParam, 9u);
  // Quit ended the loop without emptying the slot, so that is done here.
  Qel::endModal();
}

TEST(Kernel, PWinFindsFrameworkWindowsOnly) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 50, 50));
  EXPECT_EQ(Qel::pWin(h.applicWindow()), h.applic());
  EXPECT_EQ(Qel::pWin(v->hWnd), v);
  // The last window found is kept as a cache for the next lookup, so deleting a window has to
  // clear it as well.
  EXPECT_EQ(Qel::pWinCurrent, v);
  HWND plain = CreateWindowA("STATIC", "plain", WS_CHILD, 0, 0, 10, 10, h.applicWindow(), nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Qel::pWin(plain), nullptr);
  EXPECT_EQ(Qel::pWin(nullptr), nullptr);
  DestroyWindow(plain);
  // The handle is copied because v cannot be read after the delete.
  HWND gone = v->hWnd;
  delete v;
  EXPECT_EQ(Qel::pWin(gone), nullptr) << "a deleted window is not answered from the cache";
}

// Qel::hCursor keeps the cursor to give back, and null means that the hourglass is not up. Setting
// another cursor in between must not keep the lowering from clearing it.
TEST(Kernel, HourGlassWithoutRaisingDoesNothing) {
  GuiHarness h;
  Qel::setHourGlass(0);
  EXPECT_EQ(Qel::hCursor, nullptr);
  Qel::setHourGlass(1);
  EXPECT_NE(Qel::hCursor, nullptr) << "the hourglass is up";
  Qel::setCursor(1);
  Qel::setHourGlass(0);
  EXPECT_EQ(Qel::hCursor, nullptr);
}

// Two jobs that raise the hourglass in turn: lowering it gives back the
// cursor from before the first, never the hourglass itself.
TEST(Kernel, HourGlassRaisedTwiceRestoresTheCursorFromBeforeTheFirst) {
  GuiHarness h;
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  SetCursor(arrow);
  Qel::setHourGlass(1);
  // Raises are not counted: the single lowering below undoes both.
  Qel::setHourGlass(1);
  EXPECT_EQ(Qel::hCursor, arrow);
  EXPECT_EQ(GetCursor(), wait);
  Qel::setHourGlass(0);
  EXPECT_EQ(Qel::hCursor, nullptr);
  EXPECT_EQ(GetCursor(), arrow);
}

TEST(Kernel, RegisteredMessagesRaiseTheirEventOnTheApplicationWindow) {
  GuiHarness h;
  Recorder registered(1);
  Recorder fallback(1);
  h.applic()->insertCallBack(registered.on(evRegisteredMessage));
  h.applic()->insertCallBack(fallback.on(evDefaultHandler));
  // Windows hands out the number at run time, so it is kept from the call. A message registered
  // with Windows alone, like the stranger below, is unknown to the framework and goes to
  // evDefaultHandler.
  const int number = Qel::registerFitsMessage(String("KvoWindowTestMessage"), 0);
  ASSERT_NE(number, 0);
  SendMessageA(h.applicWindow(), static_cast<UINT>(number), 1, 2);
  EXPECT_EQ(registered.calls, 1);
  const UINT stranger = RegisterWindowMessageA("KvoWindowTestStranger");
  SendMessageA(h.applicWindow(), stranger, 0, 0);
  EXPECT_EQ(registered.calls, 1);
  ASSERT_FALSE(fallback.events.empty());
  EXPECT_EQ(fallback.events.back().message, stranger);
  EXPECT_NE(Qel::asyncReadCallBack, 0u);
  EXPECT_NE(Qel::rasDialEvent, 0u);
}

TEST(Kernel, DelayWaitsByTheFrameworkClock) {
  GuiHarness h;
  const DWORD before = Clock::tickCount();
  Qel::delay(300);
  // The difference can be exactly 300 because the harness clock stands still until delay moves it;
  // a running clock could show more.
  EXPECT_EQ(Clock::tickCount() - before, 300u) << "a fixed clock is moved on, not spun on";
}

TEST(Kernel, ResourcesAreLoadedWithTheFirstApplication) {
  GuiHarness h;
  ASSERT_NE(Qel::pStringOk, nullptr);
  EXPECT_STREQ(Qel::pStringOk->pText(), "OK");
  EXPECT_STREQ(Qel::pStringIncomplete->pText(), "Inc's");
  EXPECT_STREQ(Qel::pStringDataSource->pText(), "QIRA");
  EXPECT_STREQ(Qel::pProcessId->pText(), "23165");
  ASSERT_NE(Qel::pBitMapSteel, nullptr);
  EXPECT_NE(Qel::pBrushBkgdSteel->handle(), nullptr);
  EXPECT_NE(Qel::pFontDefault->handle(), nullptr);
  EXPECT_NE(Qel::pTimers, nullptr);
}

TEST(Kernel, TheHarnessAnswersSystemMessageBoxes) {
  GuiHarness h;
  // MessageBoxA does not return until it is answered, so the answers are queued first and used up
  // in the same order.
  h.answerMessageBox(IDNO);
  h.answerMessageBox(IDYES);
  EXPECT_EQ(MessageBoxA(h.applicWindow(), "Question?", "Test", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(h.applicWindow(), "Again?", "Test", MB_YESNO), IDYES);
  EXPECT_EQ(h.messageBoxAnswersLeft(), 0);
}

TEST(Kernel, WindowClassesStayWhileAnApplicationRuns) {
  GuiHarness h;
  WNDCLASSA wc{};
  EXPECT_EQ(Qel::applicRegistered, 1);
  ASSERT_TRUE(GetClassInfoA(Qel::moduleDll(), "QELVIEW", &wc));
  EXPECT_EQ(wc.lpfnWndProc, &Window::wndProc);
  // Each window has room for one pointer-sized value, 8 bytes in a 64-bit build and 4 in a 32-bit
  // one.
  EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
  ASSERT_TRUE(GetClassInfoA(Qel::moduleDll(), "QELEDIT", &wc));
  EXPECT_TRUE(wc.style & CS_GLOBALCLASS);
  Applic::unRegister();
  EXPECT_TRUE(GetClassInfoA(Qel::moduleDll(), "QELAPPLIC", &wc)) << "the running application keeps them";
  EXPECT_EQ(Qel::baseWndProc(h.applicWindow()), &DefWindowProcA);
}

TEST(Kernel, ClosingTheApplicationByCodeEndsItsSystemWindowAndTheLoop) {
  GuiHarness h;
  // Both handles are copied first, since neither window object may be used after the close.
  const HWND hwnd = h.applicWindow();
  View* child = childView(h.applic(), Rect(0, 0, 10, 10));
  const HWND childWindow = child->hWnd;
  h.applic()->close();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(childWindow));
  EXPECT_EQ(Qel::pQelData, nullptr);
  EXPECT_EQ(Qel::taskCount, 0);
  EXPECT_EQ(Qel::pTimers, nullptr) << "the last application frees the shared resources";
  // The loop starts after the application is gone and must still end, with the exit code 0.
  EXPECT_EQ(h.runLoop(), 0);
}
