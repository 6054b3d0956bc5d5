#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/MdiClient.h"
#include "tests/framework_mdi/MdiFixture.h"
#include "tests/harness/Picture.h"

using kvo::test::Picture;

namespace {

// Fills the window's client area with the colour through a device context
// of its own, as a control draws outside a paint.
void fillOutsideAPaint(HWND window, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HDC dc = GetDC(window);
  RECT all{};
  GetClientRect(window, &all);
  FillRect(dc, &all, brush);
  ReleaseDC(window, dc);
  DeleteObject(brush);
}

}  // namespace

// Each new document opens one cascade step further than the documents in
// sight, so none lies exactly over another; a hidden one takes no step.
TEST_F(MdiTest, NewDocumentsOpenAtTheNextCascadePosition) {
  const MdiClient::Cascade steps = MdiClient::cascade();
  RecordingChild* hidden = newChild("hidden", false);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    RecordingChild* child = newChild("document");
    const Point expected = MdiClient::cascadePlace(k, steps);
    EXPECT_EQ(place(child).x, expected.x);
    EXPECT_EQ(place(child).y, expected.y);
  }
  EXPECT_FALSE(hidden->isWindowVisible());
}

// A document behind the active one draws nothing over it, neither in its
// own paint nor when its controls draw outside a paint.
TEST_F(MdiTest, TheDocumentBehindPaintsNothingOverTheActiveOne) {
  RecordingChild* behind = newChild("behind");
  RecordingChild* front = newChild("front");
  static_cast<MdiChild*>(front)->mdiActivate();
  ASSERT_EQ(active(), front);
  h.pumpPending();
  RECT frontArea{};
  GetWindowRect(front->hWnd, &frontArea);
  MapWindowPoints(nullptr, clientWindow(), reinterpret_cast<POINT*>(&frontArea), 2);
  RECT behindArea{};
  GetWindowRect(behind->hWnd, &behindArea);
  MapWindowPoints(nullptr, clientWindow(), reinterpret_cast<POINT*>(&behindArea), 2);
  RECT overlap{};
  ASSERT_TRUE(IntersectRect(&overlap, &frontArea, &behindArea)) << "the two documents overlap";

  const COLORREF ink = RGB(255, 0, 255);
  fillOutsideAPaint(behind->hWnd, ink);

  const Picture picture = Picture::asShown(clientWindow());
  const Rect inFront(overlap.left, overlap.top, overlap.right - overlap.left, overlap.bottom - overlap.top);
  EXPECT_EQ(picture.count(inFront, ink), 0) << "the active document stays clear of the one behind";
  const Rect visibleBehind(behindArea.left, behindArea.top, frontArea.left - behindArea.left,
                           behindArea.bottom - behindArea.top);
  ASSERT_GT(visibleBehind.width, 0);
  EXPECT_GT(picture.count(visibleBehind, ink), 0) << "where nothing covers it, it shows";
}

// A bar that comes up at the frame's edge is drawn over the MDI client
// before the layout makes room for it; moving the client carries those
// pixels along, so the client shows its own background, not a copy of the bar.
TEST_F(MdiTest, ABarThatMakesRoomLeavesNoCopyOfItselfInTheClient) {
  Attr attr(frame(), Rect(0, 0, 40, 10), String("bar"), 0, WS_CHILD);
  CallBack none;
  auto* bar = new View(attr, none);
  bar->setRegionType(rtLeft, 0);
  frame()->adjRegion();
  h.pumpPending();
  ASSERT_EQ(client()->getWindowRect().x, 0);
  const Picture before = Picture::asShown(frame()->hWnd);
  const COLORREF background = before.at(60, 200);

  bar->showWindow(1);
  const COLORREF ink = RGB(255, 0, 255);
  fillOutsideAPaint(bar->hWnd, ink);
  ValidateRect(bar->hWnd, nullptr);
  frame()->adjRegion();
  h.pumpPending();

  ASSERT_EQ(client()->getWindowRect().x, 40);
  const Picture after = Picture::asShown(frame()->hWnd);
  const Rect beside(40, 0, 40, after.height);
  EXPECT_EQ(after.count(beside, ink), 0) << "no copy of the bar beside it";
  EXPECT_EQ(after.at(60, 200), background) << "the client's own background";
}
