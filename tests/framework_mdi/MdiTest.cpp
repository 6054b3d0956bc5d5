/*
 * Drives an MDI frame and its document windows through menu commands, window messages and direct
 * calls, and checks placing, activation, menus and closing. The fixture starts the frame before a
 * test body runs, so children made by newChild land in that frame's client window. Expected
 * cascade places are worked out from the live client area and system metrics, which lets them hold
 * under other display settings. The active child, the focus and the maximised flag are shared
 * state in Qel, and several tests depend on the order in which calls change it.
 */
#include <algorithm>
#include <vector>

#include "tests/framework_mdi/MdiFixture.h"

namespace {

// The cascade's steps and number of positions for the MDI client as it is.
struct Cascade {
  // dx and dy are the shifts right and down from one position to the next; n is how many positions
  // fit before the cascade starts over.
  int dx, dy, n;
};

// Works out the default child size, then how many steps fit in what is left. With a client of 800
// by 600 and steps of 30 and 25, and minimum sizes that do not matter, the child is 654 by 412.
// That leaves 144 and 186, room for 4 and 7 steps; the smaller counts, and the starting position
// makes it 5.
Cascade cascadeOf(Window* client) {
  const Rect area = client->getClientRect();
  const int width = area.width - 2;
  const int height = area.height - 2;
  const int w = std::max(GetSystemMetrics(SM_CXMIN), width * 82 / 100);
  const int h = std::max(3 * GetSystemMetrics(SM_CYMIN), height * 69 / 100);
  const int dx = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
  const int dy = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) - 2;
  return {dx, dy, std::min((width - w) / dx, (height - h) / dy) + 1};
}

}  // namespace

TEST_F(MdiTest, FrameLaysTheMdiClientOverItsClientArea) {
  ASSERT_NE(frame(), nullptr);
  EXPECT_TRUE(frame()->isA(ctFrame));
  // The frame does not answer to the application type, although the fixture hands it to the
  // harness as an Applic.
  EXPECT_FALSE(frame()->isA(ctApplic));
  ASSERT_NE(client(), nullptr);
  EXPECT_TRUE(client()->isA(ctMdiClient));
  EXPECT_EQ(GetParent(clientWindow()), frame()->hWnd);
  RECT inner{};
  GetClientRect(frame()->hWnd, &inner);
  const Rect r = client()->getWindowRect();
  EXPECT_EQ(r.width, inner.right);
  EXPECT_EQ(r.height, inner.bottom);
  // MoveWindow delivers the size change before it returns, so the new layout can be read at once.
  MoveWindow(frame()->hWnd, 0, 0, 700, 500, TRUE);
  GetClientRect(frame()->hWnd, &inner);
  EXPECT_EQ(client()->getWindowRect().width, inner.right) << "the frame's size change lays the client out again";
}

TEST_F(MdiTest, ChildIsMadeOutOfSightAndMovesIntoPlaceWhenShown) {
  RecordingChild* child = newChild("one", false);
  ASSERT_NE(child->hWnd, nullptr);
  EXPECT_TRUE(child->isA(ctMdiChild));
  EXPECT_TRUE(child->isA(ctNavigator));
  EXPECT_FALSE(child->isA(ctView));
  EXPECT_EQ(Qel::pWin(child->hWnd), child);
  const Rect def = child->calcDefaultPos();
  const Rect area = client()->getClientRect();
  EXPECT_EQ(def.width, std::max(GetSystemMetrics(SM_CXMIN), (area.width - 2) * 82 / 100));
  EXPECT_EQ(def.height, std::max(3 * GetSystemMetrics(SM_CYMIN), (area.height - 2) * 69 / 100));
  Rect r = place(child);
  // A hidden child already has its final height, width and y; only x is shifted, here to 2 - 10000
  // = -9998. Showing and hiding move it between that x and 2.
  EXPECT_EQ(r.x, 2 - 10000);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(r.width, def.width);
  EXPECT_EQ(r.height, def.height);
  EXPECT_FALSE(child->isWindowVisible());
  EXPECT_FALSE(child->okSetFocus()) << "a child out of sight takes no focus";
  child->showWindow(1);
  r = place(child);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.width, def.width);
  EXPECT_TRUE(child->isWindowVisible());
  // A second show must not add the 10000 again.
  child->showWindow(1);
  EXPECT_EQ(place(child).x, 2) << "showing a shown child moves nothing";
  child->showWindow(0);
  EXPECT_EQ(place(child).x, 2 - 10000);
  EXPECT_EQ(place(child).height, def.height);
}

TEST_F(MdiTest, ChildOfAGivenSizeKeepsIt) {
  // A real width and height replace the -32768 that newChild passes for a default size. The child
  // is also made through its type number instead of a constructor.
  Attr attr(nullptr, Rect(0, 0, 300, 200), String("sized"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CallBack none;
  Window* child = Window::make(ctMdiChild, attr, none);
  ASSERT_NE(child, nullptr);
  child->showWindow(1);
  const Rect r = place(child);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
}

// Five children with room for three positions: the four others take
// positions 0, 1, 2, 0 in child order and the active one comes last, at
// position 1, on top of them all.
TEST_F(MdiTest, CascadeReusesPositionsAndPutsTheActiveChildLastAndOnTop) {
  std::vector<RecordingChild*> kids;
  for (const char* name : {"a", "b", "c", "d", "e"}) kids.push_back(newChild(name));
  // Set after the child was made and shown, so only the cascade can bring this size in.
  kids[4]->initial = Rect(0, 0, 250, 150);
  const int width0 = place(kids[0]).width;
  static_cast<MdiChild*>(kids[1])->mdiActivate();
  ASSERT_EQ(active(), kids[1]);
  // The number of positions depends on the system metrics, so the frame is widened in steps of 4
  // until exactly three fit. If no width does, the assertion after the loop stops the test.
  for (int width = 200; width < 2000; width += 4) {
    MoveWindow(frame()->hWnd, 0, 0, width, 900, TRUE);
    h.pumpPending();
    if (cascadeOf(client()).n == 3) break;
  }
  const Cascade c = cascadeOf(client());
  ASSERT_EQ(c.n, 3) << "no frame width gives three positions";
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kCascade);
  const int expected[] = {0, 1, 2, 0};
  int k = 0;
  for (int i : {0, 2, 3, 4}) {
    const Rect r = place(kids[i]);
    EXPECT_EQ(r.x, c.dx * expected[k] + 2) << "child " << i;
    EXPECT_EQ(r.y, c.dy * expected[k] + 2) << "child " << i;
    ++k;
  }
  // The active child is the fifth to be placed, and 4 % 3 = 1.
  EXPECT_EQ(place(kids[1]).x, c.dx * 1 + 2);
  EXPECT_EQ(place(kids[1]).y, c.dy * 1 + 2);
  EXPECT_EQ(topChild(), kids[1]->hWnd);
  EXPECT_EQ(active(), kids[1]) << "the cascade activates nothing";
  EXPECT_EQ(place(kids[4]).width, 250) << "a record form takes its initial size";
  EXPECT_EQ(place(kids[4]).height, 150);
  EXPECT_EQ(place(kids[0]).width, width0) << "other windows keep their size";
}

TEST_F(MdiTest, CascadeLeavesMinimisedChildrenAndRestoresAMaximisedOne) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  SendMessageA(clientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b->hWnd), 0);
  ShowWindow(b->hWnd, SW_MINIMIZE);
  c->mdiActivate();
  maximise(c);
  ASSERT_TRUE(maximised(c));
  // Set by hand, since no idle step has run here to note the maximised child. The cascade has to
  // clear it.
  Qel::wasMaximized = 1;
  const Cascade steps = cascadeOf(client());
  frame()->mdiCascade(0);
  EXPECT_FALSE(maximised(c));
  EXPECT_EQ(Qel::wasMaximized, 0);
  EXPECT_TRUE(b->isIconic()) << "a minimised child stays an icon";
  EXPECT_EQ(place(a).x, 2);
  // b is an icon and uses up no position, so c is second. The remainder brings it back to position
  // 0 when only one position fits.
  EXPECT_EQ(place(c).x, steps.dx * (1 % steps.n) + 2) << "the active child follows the one placed child";
  EXPECT_EQ(active(), c);
}

TEST_F(MdiTest, IdleStepCascadesAgainOnceTheMaximisedStateIsLeft) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  const Cascade steps = cascadeOf(client());
  maximise(b);
  // The first idle step only notes that a child is maximised. The second, after the restore, finds
  // the flag still set with no child maximised, and that is what starts the cascade and clears the
  // flag.
  Qel::idle();
  EXPECT_EQ(Qel::wasMaximized, 1);
  EXPECT_EQ(place(a).x, 2) << "nothing moves while maximised";
  SendMessageA(clientWindow(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(b->hWnd), 0);
  Qel::idle();
  EXPECT_EQ(Qel::wasMaximized, 0);
  EXPECT_EQ(place(a).x, 2);
  EXPECT_EQ(place(b).x, steps.dx * (1 % steps.n) + 2);
  EXPECT_EQ(topChild(), b->hWnd);
}

TEST_F(MdiTest, ClosingTheActiveMaximisedChildActivatesThePreviousOne) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  b->mdiActivate();
  maximise(b);
  ASSERT_EQ(active(), b);
  // The order is a, b, c. Closing b passes to a, the one before it; closing a, which has none
  // before it, wraps round to c.
  b->close();
  EXPECT_EQ(active(), a);
  EXPECT_TRUE(maximised(a)) << "the previous child takes over maximised";
  a->close();
  EXPECT_EQ(active(), c) << "closing the first passes to the last";
  EXPECT_TRUE(maximised(c));
  EXPECT_EQ(client()->childList().pObject(1), c);
}

TEST_F(MdiTest, ClosingAChildBehindTheMaximisedOneLeavesTheActiveChild) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  c->mdiActivate();
  maximise(c);
  // b is neither active nor maximised, so its closing must not start the hand-over that closing
  // the active child does.
  b->close();
  EXPECT_EQ(active(), c);
  EXPECT_TRUE(maximised(c));
  EXPECT_NE(a->hWnd, nullptr);
}

TEST_F(MdiTest, ChildMadeWhileAnotherIsMaximisedIsMaximisedInPlace) {
  RecordingChild* a = newChild("a");
  maximise(a);
  ASSERT_TRUE(maximised(a));
  // The child is not asked to show itself, yet it comes up visible and active, because the
  // maximised state passes to it.
  RecordingChild* d = newChild("d", false);
  EXPECT_EQ(active(), d);
  EXPECT_TRUE(maximised(d));
  EXPECT_TRUE(d->isWindowVisible()) << "not out of sight";
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the length filled in beforehand. It gives the restored rectangle
  // while the window is still maximised, which shows that x is 2 and not 2 - 10000.
  wp.length = sizeof wp;
  GetWindowPlacement(d->hWnd, &wp);
  EXPECT_EQ(wp.rcNormalPosition.left, 2) << "restored, it stands at its place";
  SendMessageA(clientWindow(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(d->hWnd), 0);
  EXPECT_EQ(place(d).x, 2);
}

TEST_F(MdiTest, NextWithAMaximisedChildCyclesInOrderAndWraps) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  a->mdiActivate();
  maximise(a);
  // Starting from a, the third step wraps from c back to a, and the fourth shows that the cycle
  // goes on.
  for (Window* expected : std::vector<Window*>{b, c, a, b}) {
    kvo::test::GuiHarness::command(frame()->hWnd, Frame::kNext);
    EXPECT_EQ(active(), expected);
    EXPECT_TRUE(maximised(expected));
  }
}

TEST_F(MdiTest, NextWithoutMaximisedChildActivatesAnother) {
  newChild("a");
  newChild("b");
  // Only a change of child is checked here, not which child comes next.
  Window* before = active();
  frame()->mdiNext();
  EXPECT_NE(active(), before);
  EXPECT_NE(active(), nullptr);
}

TEST_F(MdiTest, LastChildGoneReinstallsTheFrameMenuAndRaisesMdiAllClosed) {
  HMENU frameMenu = CreateMenu();
  AppendMenuA(frameMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Window");
  HMENU childMenu = CreateMenu();
  AppendMenuA(childMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&File");
  AppendMenuA(childMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Window");
  Menu own;
  own.set(frameMenu);
  frame()->setMenu(own, 1);
  ASSERT_EQ(GetMenu(frame()->hWnd), frameMenu);
  Counter allClosed;
  frame()->insertCallBack(allClosed.on(evMdiAllClosed));
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  Menu docMenu;
  docMenu.set(childMenu);
  b->setMenu(docMenu, 1);
  // Setting the menu of the active child changes the frame's menu bar at once, without a new
  // activation.
  EXPECT_EQ(GetMenu(frame()->hWnd), childMenu) << "the active child shows its own menu";
  a->mdiActivate();
  EXPECT_EQ(GetMenu(frame()->hWnd), frameMenu) << "a child without menu shows the frame's";
  b->mdiActivate();
  EXPECT_EQ(GetMenu(frame()->hWnd), childMenu);
  a->close();
  EXPECT_EQ(allClosed.calls, 0) << "a child is left";
  b->close();
  EXPECT_EQ(allClosed.calls, 1);
  EXPECT_EQ(GetMenu(frame()->hWnd), frameMenu);
  EXPECT_EQ(active(), nullptr);
  // The frame shows frameMenu again, so childMenu is attached to no window that would destroy it.
  DestroyMenu(childMenu);
}

TEST_F(MdiTest, ActivationGivesTheFocusBackToTheLastFocusedControl) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  // An answer of 0 leaves the event unhandled, so the counter watches activations without taking
  // them over.
  Counter activated(0);
  a->insertCallBack(activated.on(evMdiActivate));
  View* inside = new View(a);
  Attr attr(a, Rect(10, 10, 50, 20), String("field"), 0, WS_VISIBLE | WS_CHILD);
  CallBack none;
  inside->make(attr, none);
  a->mdiActivate();
  ASSERT_EQ(inside->setFocus(), 1);
  EXPECT_EQ(a->getpWinMdiFocus(), inside);
  b->mdiActivate();
  // Cleared so that the check below can pass only if the activation itself sets the focus again.
  Qel::pWinFocus = nullptr;
  a->mdiActivate();
  EXPECT_EQ(activated.calls, 2);
  EXPECT_EQ(Qel::pWinFocus, inside);
  // The child must drop its remembered control when that control is destroyed; otherwise the next
  // activation would give the focus to a dead pointer.
  delete inside;
  EXPECT_EQ(a->getpWinMdiFocus(), nullptr) << "a destroyed control is forgotten";
  b->mdiActivate();
  a->mdiActivate();
  EXPECT_EQ(activated.calls, 3);
}

TEST_F(MdiTest, CloseCommandsAskEachChild) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  // The guards tell whether a window still exists without reading the child, which may be gone.
  WindowGuard ga(a), gb(b), gc(c);
  c->allowClose = 0;
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kClose);
  EXPECT_TRUE(gc.alive()) << "the active child refused";
  c->allowClose = 1;
  b->allowClose = 0;
  maximise(c);
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kCloseAll);
  EXPECT_FALSE(ga.alive());
  EXPECT_TRUE(gb.alive()) << "a refusing child stays open";
  EXPECT_FALSE(gc.alive());
  // Here the maximised state ends with c, unlike when a single active child is closed and the one
  // before it takes the state over.
  EXPECT_FALSE(maximised(b));
  b->allowClose = 1;
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kClose);
  EXPECT_FALSE(gb.alive());
}

TEST_F(MdiTest, ExitClosesTheFrameOnlyWhenEveryChildAgrees) {
  RecordingChild* a = newChild("a");
  newChild("b");
  // b agrees by default, so this shows that one refusal is enough to keep the frame open.
  a->allowClose = 0;
  kvo::test::GuiHarness::command(frame()->hWnd, 11301);
  // frame() asks the harness for its window, which is null once the frame has closed.
  ASSERT_NE(frame(), nullptr) << "a child refused";
  a->allowClose = 1;
  kvo::test::GuiHarness::command(frame()->hWnd, 11301);
  EXPECT_EQ(frame(), nullptr);
  EXPECT_EQ(h.runLoop(), 0);
  EXPECT_EQ(*Qel::pMdiClient(), nullptr);
}

TEST_F(MdiTest, TileCommandsTileOrDoNothing) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  const Rect before = place(a);
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kTileVertically);
  EXPECT_TRUE(place(a).isEqual(before)) << "vertical tiling does nothing";
  kvo::test::GuiHarness::command(frame()->hWnd, Frame::kTile);
  const Rect area = client()->getClientRect();
  const Rect ra = place(a), rb = place(b);
  // The larger right edge of the two is compared, so the check does not depend on which child is
  // placed where.
  EXPECT_EQ(std::max<int>(ra.x + ra.width, rb.x + rb.width), area.width) << "tiled over the whole client";
}
