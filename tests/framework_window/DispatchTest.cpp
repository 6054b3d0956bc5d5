/*
 * Sends real Windows messages to framework windows and checks which callbacks run, in what order
 * and with what event contents. A test starts with a GuiHarness, which supplies the application
 * window, hangs Recorders on events, then sends a message or calls a dispatch method directly. The
 * number given to a Recorder is the answer it leaves in the event's handled flag; its stored
 * events and call count are read afterwards. Focus, modal slot and task count are static members
 * of Qel, so they reach beyond one window and have to be left in order.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "framework/core/Qel.h"
#include "tests/framework_window/Recorder.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

// The event starts with handled at 0. The flag is raised to 1 before each callback, which then
// writes its own answer over it: the first leaves 1, the second finds 1 and leaves 0, and that 0
// is the result. The third is registered for evMove and must not show up in the order.
TEST(Dispatch, CallbacksRunInRegistrationOrderWithTheFlagSetBeforeEach) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  std::vector<int> order;
  Recorder first(1), second(0), third(1);
  first.action = [&](Event&) { order.push_back(1); };
  second.action = [&](Event&) { order.push_back(2); };
  third.action = [&](Event&) { order.push_back(3); };
  v->insertCallBack(first.on(evSize));
  v->insertCallBack(second.on(evSize));
  v->insertCallBack(third.on(evMove));
  Event e(0, 0, 0);
  v->doCallBack(evSize, e);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.seenHandled, (std::vector<std::int16_t>{1})) << "set again after the first answered";
  EXPECT_EQ(e.handled, 0) << "the last callback's answer counts";
  Event none(0, 0, 0);
  v->doCallBack(evClose, none);
  EXPECT_EQ(none.handled, 0) << "no callback: the flag stays as it was";
}

// Setting a window's text sends WM_SETTEXT, which has no event of its own here and so falls to
// evDefaultHandler. An answer of 0 lets the system store the text, an answer of 1 keeps the
// message from it.
TEST(Dispatch, UnhandledMessagesReachTheDefaultHandlerThenTheSystem) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  Recorder fallback(0);
  v->insertCallBack(fallback.on(evDefaultHandler));
  SetWindowTextA(v->hWnd, "text kept by the system");
  EXPECT_EQ(fallback.calls, 1);
  char text[64] = {};
  GetWindowTextA(v->hWnd, text, sizeof text);
  EXPECT_STREQ(text, "text kept by the system");
  fallback.answer = 1;
  SetWindowTextA(v->hWnd, "swallowed");
  // Reading the text is a message to the same window procedure, so the recorder must answer 0
  // again or the read would be swallowed as well.
  fallback.answer = 0;
  GetWindowTextA(v->hWnd, text, sizeof text);
  EXPECT_STREQ(text, "text kept by the system") << "a handled message skips the system's processing";
}

// A callback without a function, or one whose own event and default event are both evDefault, is
// dropped without an error. Otherwise evDefault is replaced by the event passed along, and a null
// receiver by the parent of the window.
TEST(Dispatch, DefCallBackCompletesOrIgnoresTheCallBack) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  Recorder r;
  CallBack missingFunction(nullptr, &r, evSize);
  v->defCallBack(missingFunction, evSize);
  CallBack noEvent(&Recorder::take, &r, evDefault);
  v->defCallBack(noEvent, evDefault);
  // Index 1 reads the oldest callback and index 0 the newest, so null here means that neither call
  // added anything.
  EXPECT_EQ(v->callbacks.pObject(1), nullptr);
  CallBack defaulted(&Recorder::take, &r, evDefault);
  v->defCallBack(defaulted, evScroll);
  auto* kept = static_cast<CallBack*>(v->callbacks.pObject(1));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->event, evScroll);
  EXPECT_EQ(kept->pObject, &r);
  CallBack ownerless(&Recorder::take, nullptr, evMove);
  v->defCallBack(ownerless, evDefault);
  EXPECT_EQ(static_cast<CallBack*>(v->callbacks.pObject(0))->pObject, h.applic()) << "the parent receives it";
}

// Windows sends a control's notification to the parent, but the event is raised on the control
// itself. The id ends up in wParam, the notification code in key and the control in pWin().
TEST(Dispatch, CommandsArriveInOneShape) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100), 77);
  View* control = childView(v, Rect(0, 0, 10, 10), 5);
  Recorder fromControl(1);
  control->insertCallBack(fromControl.on(evControl));
  GuiHarness::controlCommand(v->hWnd, 5, EN_CHANGE, control->hWnd);
  ASSERT_EQ(fromControl.calls, 1);
  const Event& c = fromControl.events[0];
  EXPECT_EQ(c.message, static_cast<unsigned>(WM_COMMAND));
  EXPECT_EQ(c.wParam, 5u);
  EXPECT_EQ(static_cast<std::uint16_t>(c.key), EN_CHANGE);
  EXPECT_EQ(c.pWin(), control);

  // For menus and accelerators the two halves of the system's wParam are split the same way:
  // MAKEWPARAM(4242, 1) gives wParam 4242 and key 1.
  Recorder menu(1);
  h.applic()->insertCallBack(menu.on(evCommand));
  SendMessageA(h.applicWindow(), WM_COMMAND, MAKEWPARAM(4242, 1), 0);
  ASSERT_EQ(menu.calls, 1);
  EXPECT_EQ(menu.events[0].wParam, 4242u);
  EXPECT_EQ(menu.events[0].key, 1) << "accelerator";
  SendMessageA(h.applicWindow(), WM_COMMAND, MAKEWPARAM(12001, 0), 0);
  EXPECT_EQ(menu.calls, 1) << "window-menu ids are not offered to the windows";
}

// The command is sent to the application window, yet the window in the modal slot is asked first.
// Its answer of 0 passes the command on to its parent, so both recorders count one call.
TEST(Dispatch, MenuCommandsClimbFromTheModalWindow) {
  GuiHarness h;
  View* modal = childView(h.applic(), Rect(0, 0, 100, 100));
  Recorder atModal(0), atApplic(1);
  modal->insertCallBack(atModal.on(evCommand));
  h.applic()->insertCallBack(atApplic.on(evCommand));
  *Qel::pWinModal() = modal;
  GuiHarness::command(h.applicWindow(), 300);
  // The slot was filled by hand, with no begModal loop to empty it, so it is emptied here.
  Qel::endModal();
  EXPECT_EQ(atModal.calls, 1);
  EXPECT_EQ(atApplic.calls, 1) << "unhandled by the modal window, offered to its parent";
}

TEST(Dispatch, MenuSelectionScrollAndColourMessagesAreUnpacked) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100), 0, WS_VISIBLE | WS_VSCROLL);
  Recorder select(1), scrolled(1);
  v->insertCallBack(select.on(evSelectMenu));
  v->insertCallBack(scrolled.on(evVScroll));
  SendMessageA(v->hWnd, WM_MENUSELECT, MAKEWPARAM(11201, MF_POPUP), 0);
  ASSERT_EQ(select.calls, 1);
  EXPECT_EQ(select.events[0].wParam, 11201u);
  EXPECT_EQ(static_cast<std::uint16_t>(select.events[0].key), MF_POPUP);

  // With a range of 0 to 100 and a page of 10, the position goes from 0 to 10 by a page down, to
  // 42 by the thumb and to 100 by the jump to the bottom.
  v->setVScrollRangeAndPage(0, 100, 10);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(v->getVScrollPos(), 10);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 42), 0);
  EXPECT_EQ(v->getVScrollPos(), 42);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(v->getVScrollPos(), 100);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
  EXPECT_EQ(v->getVScrollPos(), 100) << "clamped; tracking moves nothing";
  // Five scroll messages were sent, but the line down at the end of the range and the tracking
  // message change no position and raise no event. The event's wParam carries the position, hence
  // 42 in the second one.
  ASSERT_EQ(scrolled.calls, 3);
  EXPECT_EQ(scrolled.events[1].wParam, 42u);

  // A control asks its parent for its colours, passing the device context and its own handle. The
  // parent has to answer with the control's brush, not its own, and the same one for both
  // messages, since Windows sends the static form for edit fields that are read-only or disabled.
  View* edit = childView(v, Rect(0, 0, 10, 10));
  edit->windowBrush(RGB(1, 2, 3), BS_SOLID, 0);
  HDC dc = GetDC(v->hWnd);
  const LRESULT answer = SendMessageA(v->hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit->hWnd));
  const LRESULT still = SendMessageA(v->hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit->hWnd));
  ReleaseDC(v->hWnd, dc);
  EXPECT_EQ(answer, reinterpret_cast<LRESULT>(edit->brushWindow.handle()));
  EXPECT_EQ(still, answer);
}

TEST(Dispatch, ButtonMessagesStayUnhandledForTheSystem) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  Recorder down(1), up(1), right(1);
  v->insertCallBack(down.on(evLButtonDown));
  v->insertCallBack(up.on(evLButtonUp));
  v->insertCallBack(right.on(evRButtonDown));
  // The recorder answers 1, but lButtonDown must still hand back 0 so that the system goes on with
  // the message. This direct call is the first of the two counted in down.calls; the click below
  // is the second.
  Event e(WM_LBUTTONDOWN, 0, 0);
  v->lButtonDown(e);
  EXPECT_EQ(e.handled, 0);
  GuiHarness::click(v->hWnd, Point(3, 4));
  GuiHarness::rightClick(v->hWnd, Point(5, 6));
  EXPECT_EQ(down.calls, 2);
  EXPECT_EQ(up.calls, 1);
  ASSERT_EQ(right.calls, 1);
  EXPECT_EQ(right.events[0].point().x, 5);
  EXPECT_EQ(right.events[0].point().y, 6);
}

TEST(Dispatch, AWindowClosedByItsOwnHandlerIsNotTouchedAgain) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  // Copied before the close, because v must not be used once its handler has closed it; the checks
  // below go through the handle, the recorders and the parent.
  const HWND hwnd = v->hWnd;
  Recorder closer(1), later(1), closing(1);
  closer.action = [&](Event&) { v->close(); };
  v->insertCallBack(closing.on(evClose));
  v->insertCallBack(closer.on(evCommand));
  v->insertCallBack(later.on(evCommand));
  *Qel::pWinModal() = v;
  GuiHarness::command(hwnd, 500);
  EXPECT_EQ(closer.calls, 1);
  EXPECT_EQ(closing.calls, 1);
  EXPECT_EQ(later.calls, 0) << "the chain of a destroyed window stops";
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(*Qel::pWinModal(), nullptr);
  EXPECT_EQ(h.applic()->children.pObject(1), nullptr);
}

// Callbacks are removed while their own list is being run. A removed one turns inert at once, so
// the victim is passed over in the same run, but it stays in the list until a later purge, which
// keeps the walk on course for the survivor.
TEST(Dispatch, ACallbackMayRemoveItselfAndOthers) {
  GuiHarness h;
  Recorder self(1), victim(1), survivor(1);
  Window* a = h.applic();
  self.action = [&](Event&) {
    a->removeCallBack(&self, evIdle);
    a->removeCallBack(&victim, evIdle);
  };
  a->insertCallBack(self.on(evIdle));
  a->insertCallBack(victim.on(evIdle));
  a->insertCallBack(survivor.on(evIdle));
  Qel::idle();
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(victim.calls, 0);
  EXPECT_EQ(survivor.calls, 1);
  Qel::idle();
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(survivor.calls, 2);
  // Oldest and newest entry being the same object means the list holds a single one.
  EXPECT_EQ(a->callbacks.pObject(1), a->callbacks.pObject(0)) << "one callback left";
  EXPECT_EQ(static_cast<CallBack*>(a->callbacks.pObject(1))->pObject, &survivor) << "the idle purge deleted the inert ones";
}

// The exit command, WM_CLOSE and the end of the Windows session all depend on whether the
// application allows the close.
TEST(Dispatch, ExitAsksOkCloseAndIsHandledEitherWay) {
  GuiHarness h;
  h.applic()->allowClose = 0;
  GuiHarness::command(h.applicWindow(), 11301);
  EXPECT_NE(h.applic(), nullptr);
  EXPECT_EQ(h.applic()->okCloseAsked, 1);
  EXPECT_EQ(h.applic()->commands, (std::vector<int>{11301}));
  SendMessageA(h.applicWindow(), WM_CLOSE, 0, 0);
  EXPECT_NE(h.applic(), nullptr) << "refused close keeps the application";
  // An answer of 0 tells Windows that the session may not end.
  EXPECT_EQ(SendMessageA(h.applicWindow(), WM_QUERYENDSESSION, 0, 0), 0);
  h.applic()->allowClose = 1;
  GuiHarness::command(h.applicWindow(), 11301);
  // The harness answers null once the application is gone, so the pointer is asked for anew each
  // time instead of being kept.
  EXPECT_EQ(h.applic(), nullptr);
  EXPECT_EQ(h.runLoop(), 0);
  EXPECT_EQ(Qel::taskCount, 0);
}

// The key goes to the form, not to the focused view; the next view is worked out from
// Qel::pWinFocus among the siblings a, b and c.
TEST(Dispatch, TabMovesTheFocusThroughTheSiblings) {
  GuiHarness h;
  View* form = childView(h.applic(), Rect(0, 0, 300, 100));
  View* a = childView(form, Rect(0, 0, 50, 20));
  View* b = childView(form, Rect(60, 0, 50, 20));
  View* c = childView(form, Rect(120, 0, 50, 20));
  ASSERT_EQ(a->setFocus(), 1);
  EXPECT_EQ(Qel::pWinFocus, a);
  GuiHarness::key(form->hWnd, VK_TAB);
  EXPECT_EQ(Qel::pWinFocus, b);
  GuiHarness::key(form->hWnd, VK_TAB, VK_SHIFT);
  EXPECT_EQ(Qel::pWinFocus, a);
  // For evOkAcceptFocus an answer of 1 means refusal, against what the event's name suggests.
  Recorder refuse(1);
  b->insertCallBack(refuse.on(evOkAcceptFocus));
  GuiHarness::key(form->hWnd, VK_TAB);
  EXPECT_EQ(Qel::pWinFocus, c) << "a window that refuses the focus is skipped";
  GuiHarness::key(form->hWnd, VK_TAB);
  EXPECT_EQ(Qel::pWinFocus, a) << "wraps to the first";
  EXPECT_EQ(Qel::pWinFocusPrior, c);
}

// The messages go to the application window and are handed to the window in Qel::pWinFocus. The
// modifier 17 is VK_CONTROL.
TEST(Dispatch, KeyEventsCarryTheModifierToTheCharacter) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 50, 20));
  Recorder keyDown(1), character(1);
  v->insertCallBack(keyDown.on(evKeyDown));
  v->insertCallBack(character.on(evCharacter));
  Qel::pWinFocus = v;
  BYTE saved[256];
  GetKeyboardState(saved);
  BYTE held[256];
  std::memcpy(held, saved, sizeof held);
  held[VK_CONTROL] = 0x80;
  SetKeyboardState(held);
  SendMessageA(h.applicWindow(), WM_KEYDOWN, 'X', 1);
  // Control is let go before WM_CHAR arrives, so the 17 in the character event can come only from
  // the key press before it, not from the present keyboard state.
  SetKeyboardState(saved);
  SendMessageA(h.applicWindow(), WM_CHAR, 'x', 1);
  ASSERT_EQ(keyDown.calls, 1);
  EXPECT_EQ(keyDown.events[0].modifier, 17);
  EXPECT_EQ(keyDown.events[0].key, 'X');
  ASSERT_EQ(character.calls, 1);
  EXPECT_EQ(character.events[0].modifier, 17);
  EXPECT_EQ(character.events[0].wParam, static_cast<WPARAM>('x'));
}

// A plain move raises evMouseMove on the view and offers its helpId to the application. With the
// left button down the view gets evMouseDrag instead, and a focused window other than the view
// gets evMouseDragExit.
TEST(Dispatch, MouseMovesOfferHelpAndDragsReachTheTarget) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 100, 100));
  v->helpId = 321;
  Recorder help(1), moved(1), dragged(1), exited(1);
  h.applic()->insertCallBack(help.on(evDoHelp));
  v->insertCallBack(moved.on(evMouseMove));
  v->insertCallBack(dragged.on(evMouseDrag));
  View* focus = childView(h.applic(), Rect(200, 0, 50, 50));
  focus->insertCallBack(exited.on(evMouseDragExit));
  SendMessageA(v->hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  EXPECT_EQ(moved.calls, 1);
  ASSERT_EQ(help.calls, 1);
  EXPECT_EQ(help.events[0].wParam, 321u);
  Qel::pWinFocus = focus;
  SendMessageA(v->hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(11, 21));
  EXPECT_EQ(dragged.calls, 1);
  EXPECT_EQ(exited.calls, 1) << "the focused window is told the drag left it";
  EXPECT_EQ(Qel::pWinPointIn, v);
}

// Each parent remembers its own direct child on the way to the focus: the form remembers b, the
// application the form. Deleting b has to clear both the form's memory and Qel::pWinFocus, or they
// would point to a dead view; the form's next setFocus then falls to a.
TEST(Dispatch, AViewForgetsTheLastFocusOfADeletedChild) {
  GuiHarness h;
  View* form = childView(h.applic(), Rect(0, 0, 300, 100));
  View* a = childView(form, Rect(0, 0, 50, 20));
  View* b = childView(form, Rect(60, 0, 50, 20));
  ASSERT_EQ(b->setFocus(), 1);
  EXPECT_EQ(form->getpWinLastFocus(), b);
  EXPECT_EQ(h.applic()->getpWinLastFocus(), form);
  delete b;
  EXPECT_EQ(form->getpWinLastFocus(), nullptr);
  EXPECT_EQ(Qel::pWinFocus, nullptr);
  EXPECT_EQ(form->setFocus(), 1);
  EXPECT_EQ(Qel::pWinFocus, a);
}
