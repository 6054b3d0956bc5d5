/*
 * Checks points, rectangles, lines and window attributes as plain values. A Rect stores origin and
 * size while the Windows RECT stores corners, so conversions add or subtract the origin. Moves
 * change the object in place and use only the origin of the rectangle they are given.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/core/Attr.h"
#include "framework/core/Line.h"
#include "framework/core/Rect.h"

namespace {

void expectRect(const Rect& r, int x, int y, int width, int height) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

}  // namespace

TEST(Geometry, CornerFormRoundTrip) {
  const Rect r(10, 20, 30, 40);
  // The far corner is origin plus size: 10 + 30 = 40 and 20 + 40 = 60.
  const RECT corners = r.getRECT();
  EXPECT_EQ(corners.left, 10);
  EXPECT_EQ(corners.top, 20);
  EXPECT_EQ(corners.right, 40);
  EXPECT_EQ(corners.bottom, 60);
  EXPECT_EQ(Rect(corners).isEqual(r), 1);
  Rect back;
  back.rectWindows2Rect(corners);
  EXPECT_EQ(back.isEqual(r), 1);
  expectRect(Rect(Point(5, 6), Point(15, 26)), 5, 6, 10, 20);
  expectRect(Rect(), 0, 0, 0, 0);
}

TEST(Geometry, PointInExcludesTheFarEdges) {
  // The points inside run from x 10 to 39 and y 20 to 59; 40 and 60 are already outside.
  const Rect r(10, 20, 30, 40);
  struct Case {
    int x, y, in;
  } cases[] = {{10, 20, 1}, {39, 59, 1}, {40, 20, 0}, {10, 60, 0}, {9, 20, 0}, {10, 19, 0}, {25, 30, 1}};
  for (const Case& c : cases) EXPECT_EQ(r.pointIn(Point(c.x, c.y)), c.in) << c.x << "," << c.y;
  // A rectangle without width or height contains nothing, not even its own origin.
  EXPECT_EQ(Rect(10, 20, 0, 40).pointIn(Point(10, 20)), 0);
  EXPECT_EQ(Rect(10, 20, 5, 0).pointIn(Point(10, 20)), 0);
}

TEST(Geometry, Intersection) {
  struct Case {
    Rect a, b, result;
  } cases[] = {{Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
               {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 0, 0)},
               {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(0, 0, 0, 0)},
               {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)}};
  for (Case& c : cases) {
    // intersect overwrites its object, so it works on a copy. Rectangles that only touch, as at x
    // = 10, give all zeros and not an empty strip at the edge.
    Rect r = c.a;
    r.intersect(c.b);
    EXPECT_EQ(r.isEqual(c.result), 1) << r.x << "," << r.y << "," << r.width << "," << r.height;
  }
}

TEST(Geometry, MovingByAnOrigin) {
  // The size of 99 must have no effect on any move.
  const Rect by(10, 10, 99, 99);
  Rect r(1, 2, 3, 4);
  r.plus(by);
  expectRect(r, 11, 12, 3, 4);
  r.minus(by);
  expectRect(r, 1, 2, 3, 4);
  Point p(1, 2);
  p.plus(by);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 12);
  // minus returns the point itself, so the chain subtracts twice: 11 - 20 = -9 and 12 - 20 = -8.
  p.minus(by).minus(by);
  EXPECT_EQ(p.x, -9);
  EXPECT_EQ(p.y, -8);
  Line l(Point(0, 0), Point(5, 6));
  l.plus(by);
  EXPECT_EQ(l.from.x, 10);
  EXPECT_EQ(l.to.y, 16);
  l.minus(by);
  EXPECT_EQ(l.to.x, 5);
  EXPECT_EQ(Line().to.x, 0);
}

TEST(Geometry, ScreenConversionWithoutWindowChangesNothing) {
  Point p(3, 4);
  // Without a window there is no screen origin to add, and the null handle leaves the values
  // alone.
  p.clientToScreen(nullptr).screenToClient(nullptr);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  Rect r(1, 2, 3, 4);
  r.clientToScreen(nullptr);
  expectRect(r, 1, 2, 3, 4);
}

TEST(Geometry, AttrKeepsItsValuesAndSharesTheCaption) {
  String caption("Title");
  Attr a(nullptr, Rect(1, 2, 3, 4), caption, 101, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, 7);
  EXPECT_EQ(a.winClass, 0);
  EXPECT_EQ(a.pParent, nullptr);
  expectRect(a.rect, 1, 2, 3, 4);
  // Equal body pointers show that the caption's text is shared, not duplicated; the copy below
  // shares it too.
  EXPECT_EQ(a.caption.pRepBody(), caption.pRepBody());
  EXPECT_EQ(a.id, 101);
  EXPECT_EQ(a.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(a.exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_EQ(a.helpId, 7);
  Attr copy(a);
  EXPECT_EQ(copy.caption.pRepBody(), caption.pRepBody());
  EXPECT_EQ(copy.id, 101);
  // WS_POPUP is the top bit, so it is negative as a 32-bit long and must return to DWORD with that
  // bit intact.
  Attr popup(nullptr, Rect(), String(), 0, static_cast<long>(WS_POPUP));
  EXPECT_EQ(popup.style, static_cast<DWORD>(WS_POPUP));
}
