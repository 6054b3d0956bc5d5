/*
 * Exercises views through real windows: laying out bars in a parent, creation styles, popup
 * coordinates, painting, menus and saved screens. Most tests create a view under the harness
 * application, provoke window messages with Win32 calls and then read back rectangles, pixels or
 * recorder counts. Recorders stand in for application callbacks, and the flag they answer with
 * decides whether the view goes on with its own handling. Qel holds state shared by all views, so
 * tests that switch doScreenSave on switch it off again.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/Qel.h"
#include "tests/framework_window/Recorder.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// Compares in the coordinates getWindowRect reports, which for a child or popup are those of its
// parent's client area, not the screen.
void expectRect(Window* w, int x, int y, int width, int height) {
  Rect r = w->getWindowRect();
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

// A view whose client area is exactly 400 x 300 pixels.
View* layoutView(Window* parent) {
  // The default WS_VISIBLE style matters: style 0 would add a caption and frame, and the client
  // area would be smaller than the rectangle.
  View* v = childView(parent, Rect(0, 0, 400, 300));
  return v;
}

}  // namespace

TEST(View, LaysOutBarsFromTheOutsideInAndGivesTheClientTheRest) {
  GuiHarness h;
  View* v = layoutView(h.applic());
  ASSERT_EQ(v->getClientRect().width, 400);
  ASSERT_EQ(v->getClientRect().height, 300);
  View* inner = childView(v, Rect(0, 0, 10, 30));
  View* outer = childView(v, Rect(0, 0, 10, 20));
  View* bottom = childView(v, Rect(0, 0, 10, 25));
  View* left = childView(v, Rect(0, 0, 40, 10));
  View* right = childView(v, Rect(0, 0, 50, 10));
  View* client = childView(v, Rect(0, 0, 1, 1));
  // This view gets no region type, so the layout must leave its rectangle alone.
  View* ignored = childView(v, Rect(7, 8, 9, 10));
  // The second argument orders bars on the same side: 0 lies outermost, although inner was created
  // before outer.
  inner->setRegionType(rtTop, 1);
  outer->setRegionType(rtTop, 0);
  bottom->setRegionType(rtBottom, 0);
  left->setRegionType(rtLeft, 0);
  right->setRegionType(rtRight, 0);
  client->setRegionType(rtClient, 0);
  // Top bars take 20 + 30 = 50 and the bottom bar 25, leaving a height of 225 for the sides. Left
  // and right take 40 + 50 = 90 of the width, leaving 310 for the client.
  v->adjRegion();
  expectRect(outer, 0, 0, 400, 20);
  expectRect(inner, 0, 20, 400, 30);
  expectRect(bottom, 0, 275, 400, 25);
  expectRect(left, 0, 50, 40, 225);
  expectRect(right, 350, 50, 50, 225);
  expectRect(client, 40, 50, 310, 225);
  expectRect(ignored, 7, 8, 9, 10);
  Rect region = v->getRectRegion();
  EXPECT_EQ(region.x, 40);
  EXPECT_EQ(region.y, 50);
  EXPECT_EQ(region.width, 310);
  EXPECT_EQ(region.height, 225);

  // A hidden bar gives up its space, so inner moves to the top and the client gains 20 in height.
  outer->showWindow(0);
  v->adjRegion();
  expectRect(inner, 0, 0, 400, 30);
  expectRect(client, 40, 30, 310, 245);
  outer->showWindow(1);
  // No adjRegion call follows: the resize itself must run the layout, and the client widens to 500
  // - 90 = 410.
  MoveWindow(v->hWnd, 0, 0, 500, 300, TRUE);
  expectRect(outer, 0, 0, 500, 20);
  expectRect(client, 40, 50, 410, 225);
}

TEST(View, ASizeCallbackThatHandlesTheEventKeepsTheLayout) {
  GuiHarness h;
  View* v = layoutView(h.applic());
  View* bar = childView(v, Rect(0, 0, 10, 20));
  bar->setRegionType(rtTop, 0);
  // An answer of 1 marks the size event as handled, so the bar keeps its width of 10 instead of
  // stretching to 450.
  Recorder size(1);
  v->insertCallBack(size.on(evSize));
  MoveWindow(v->hWnd, 0, 0, 450, 300, TRUE);
  EXPECT_GE(size.calls, 1);
  expectRect(bar, 0, 0, 10, 20);
}

TEST(View, StyleZeroGivesACaptionAndFrame) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 200, 100), 0, 0);
  const LONG_PTR style = GetWindowLongPtrA(v->hWnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_CLIPCHILDREN);
}

TEST(View, APopupIsPlacedInItsParentsCoordinates) {
  GuiHarness h;
  // An application window away from the screen's corner, so that its
  // client origin is not (0, 0).
  MoveWindow(h.applicWindow(), 120, 90, 500, 400, TRUE);
  View* popup = childView(h.applic(), Rect(10, 10, 50, 40), 0, WS_POPUP | WS_VISIBLE);
  POINT origin{0, 0};
  ClientToScreen(h.applicWindow(), &origin);
  // With an origin of 0, screen and parent coordinates would agree and the checks below would
  // prove nothing.
  ASSERT_GT(origin.x, 0);
  RECT r{};
  GetWindowRect(popup->hWnd, &r);
  EXPECT_EQ(r.left, origin.x + 10);
  EXPECT_EQ(r.top, origin.y + 10);
  EXPECT_EQ(popup->popup, 1);

  // The rectangle comes back in the coordinates moveWindow takes, so
  // taking it and moving there leaves the popup where it is.
  expectRect(popup, 10, 10, 50, 40);
  Rect same = popup->getWindowRect();
  popup->moveWindow(same);
  expectRect(popup, 10, 10, 50, 40);
  Rect moved(30, 25, 60, 45);
  popup->moveWindow(moved);
  expectRect(popup, 30, 25, 60, 45);
  GetWindowRect(popup->hWnd, &r);
  EXPECT_EQ(r.left, origin.x + 30);
  EXPECT_EQ(r.top, origin.y + 25);
}

TEST(View, PaintingRunsTheCallbacksAndLeavesNoContextBehind) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 120, 80));
  Recorder paint(1), over(1), focus(1);
  paint.action = [&](Event& e) {
    EXPECT_EQ(e.modifier, 1) << "full paint without a saved screen";
    Rect box(10, 10, 30, 20);
    v->brush(RGB(255, 0, 0), BS_SOLID, 0);
    v->rectangle(box);
  };
  v->insertCallBack(paint.on(evPaint));
  v->insertCallBack(over.on(evPaintOver));
  v->insertCallBack(focus.on(evInitialSetFocus));
  InvalidateRect(v->hWnd, nullptr, TRUE);
  UpdateWindow(v->hWnd);
  EXPECT_EQ(paint.calls, 1);
  EXPECT_EQ(over.calls, 1);
  EXPECT_EQ(focus.calls, 1) << "the first control gets the focus after the paint";
  // The device context and paint flags are shared, so they must be cleared once the paint ends, or
  // later drawing would use a dead context.
  EXPECT_EQ(*Qel::hDC(), nullptr);
  EXPECT_EQ(*Qel::inPaint(), 0);
  // Drawing outside a paint has to obtain a context and give it up again; the empty string checks
  // that path with nothing to draw.
  Line l(Point(0, 0), Point(20, 20));
  v->line(l);
  Point p(1, 1);
  v->textOut(p, "");
  v->textOut(p, "drawn outside a paint");
  EXPECT_EQ(*Qel::hDC(), nullptr);
  EXPECT_EQ(*Qel::initPaint(), 0);
}

TEST(View, ASavedScreenHoldsWhatThePaintDrew) {
  GuiHarness h;
  Qel::doScreenSave = 1;
  View* v = childView(h.applic(), Rect(0, 0, 120, 80));
  v->setScreenSaveNumber(-1);
  Recorder paint(1);
  paint.action = [&](Event&) {
    Rect box(10, 10, 30, 20);
    v->pen(RGB(0, 0, 255), PS_SOLID, 1);
    v->brush(RGB(255, 0, 0), BS_SOLID, 0);
    v->rectangle(box);
  };
  v->insertCallBack(paint.on(evPaint));
  InvalidateRect(v->hWnd, nullptr, TRUE);
  UpdateWindow(v->hWnd);
  BitMap* saved = v->pBitMapScreenSave();
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(saved->handle(), nullptr);
  EXPECT_EQ(saved->rect().width, 120);
  // The bitmap is read through a memory context of its own. The old object is selected back before
  // that context is deleted, so the view's bitmap is not left selected in it.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, saved->handle());
  // The box spans 10 to 40 across and 10 to 30 down, so (20, 20) lies in the brush fill and (10,
  // 10) on the pen's outline.
  EXPECT_EQ(GetPixel(memory, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 10, 10), RGB(0, 0, 255));
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  Qel::doScreenSave = 0;
}

TEST(View, EraseIsAlwaysAnsweredAndDragIconIsTheViewsIcon) {
  GuiHarness h;
  View* v = childView(h.applic(), Rect(0, 0, 50, 50));
  HDC dc = GetDC(v->hWnd);
  // A nonzero answer tells Windows that the background needs no further erasing.
  EXPECT_EQ(SendMessageA(v->hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(v->hWnd, dc);
  EXPECT_EQ(SendMessageA(v->hWnd, WM_QUERYDRAGICON, 0, 0), 0);
}

TEST(View, MenusAreInstalledOnceAndIndiciaRepaintsOnlyOnChange) {
  GuiHarness h;
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 100, "&File");
  Menu m;
  m.set(bar);
  h.applic()->setMenu(m, 1);
  EXPECT_EQ(GetMenu(h.applicWindow()), bar);
  EXPECT_EQ(h.applic()->getMenu().handle(), bar);
  Menu empty;
  h.applic()->setMenu(empty, 1);
  EXPECT_EQ(h.applic()->getMenu().handle(), bar) << "a menu without a handle does not replace it";

  View* v = childView(h.applic(), Rect(0, 0, 50, 50));
  // Painting now empties the update region, so a region found later can only come from
  // setWindowIndicia.
  UpdateWindow(v->hWnd);
  v->setWindowIndicia(0);
  EXPECT_FALSE(GetUpdateRect(v->hWnd, nullptr, FALSE));
  v->setWindowIndicia(3);
  EXPECT_TRUE(GetUpdateRect(v->hWnd, nullptr, FALSE));
}

TEST(View, ViewsWithOneScreenSaveNumberShareTheirBitmapWhileItFits) {
  GuiHarness h;
  Qel::doScreenSave = 1;
  View* first = childView(h.applic(), Rect(0, 0, 100, 80));
  View* second = childView(h.applic(), Rect(0, 100, 100, 80));
  View* larger = childView(h.applic(), Rect(200, 0, 150, 120));
  // One number puts all three views in the same group; the first two are 100 x 80, the third 150 x
  // 120.
  for (View* v : {first, second, larger}) v->setScreenSaveNumber(3);
  BitMap* shared = first->pBitMapScreenSave();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(second->pBitMapScreenSave(), shared) << "still empty: handed out to be filled";
  first->saveScreen();
  ASSERT_NE(shared->handle(), nullptr);
  EXPECT_EQ(second->pBitMapScreenSave(), shared);
  EXPECT_EQ(larger->pBitMapScreenSave(), &larger->bitMapScreenSave) << "too small for it: its own bitmap";
  Qel::doScreenSave = 0;
  // With the switch off no bitmap is handed out, even though one has been filled.
  EXPECT_EQ(first->pBitMapScreenSave(), nullptr);
}
