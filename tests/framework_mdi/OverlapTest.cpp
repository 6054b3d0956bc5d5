#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/MdiClient.h"
#include "tests/framework_mdi/MdiFixture.h"
#include "tests/harness/Picture.h"

using kvo::test::Picture;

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
  HBRUSH brush = CreateSolidBrush(ink);
  HDC dc = GetDC(behind->hWnd);
  RECT all{};
  GetClientRect(behind->hWnd, &all);
  FillRect(dc, &all, brush);
  ReleaseDC(behind->hWnd, dc);
  DeleteObject(brush);

  const Picture picture = Picture::asShown(clientWindow());
  const Rect inFront(overlap.left, overlap.top, overlap.right - overlap.left, overlap.bottom - overlap.top);
  EXPECT_EQ(picture.count(inFront, ink), 0) << "the active document stays clear of the one behind";
  const Rect visibleBehind(behindArea.left, behindArea.top, frontArea.left - behindArea.left,
                           behindArea.bottom - behindArea.top);
  ASSERT_GT(visibleBehind.width, 0);
  EXPECT_GT(picture.count(visibleBehind, ink), 0) << "where nothing covers it, it shows";
}
