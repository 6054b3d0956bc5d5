/*
 * Checks the geometry, visibility, painting, focus and events of boxes and the controls built on
 * them. Controls are created inside the harness's application window, or inside a Group or Recess
 * there, and take their parent's window handle, so mouse messages and paints go through that
 * window. Paint tests force a synchronous paint and then read the counters of a traced check box.
 * Event tests attach an EventLog and compare the recorded order.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "framework/core/Qel.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Group.h"
#include "framework/ui/Recess.h"
#include "framework/ui/RecessFocusable.h"
#include "framework/ui/Static.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

template <class T>
T* makeControl(Window* parent, Rect r, const char* caption = "", long style = 0) {
  Attr attr(parent, r, String(caption), 0, style);
  CallBack none;
  return new T(attr, none);
}

// Records which parts of its face the paint asked it to draw.
class TracedCheckBox : public CheckBox {
 public:
  using CheckBox::CheckBox;
  // The overrides record the call and then forward it, so the control is still painted while it is
  // being counted.
  void drawRectangle(int down) override {
    rectangles.push_back(down);
    CheckBox::drawRectangle(down);
  }
  void drawBitMap(int down) override {
    ++bitmaps;
    CheckBox::drawBitMap(down);
  }
  void drawText(int down) override {
    ++texts;
    CheckBox::drawText(down);
  }
  Rect focusRect(int down) override {
    ++focusRects;
    return CheckBox::focusRect(down);
  }
  void reset() {
    rectangles.clear();
    bitmaps = texts = focusRects = 0;
  }
  std::vector<int> rectangles;
  int bitmaps = 0;
  int texts = 0;
  int focusRects = 0;
};

// UpdateWindow sends WM_PAINT directly instead of queueing it, so the counters are ready on
// return. The invalidation must come first, since without an update region nothing would be sent.
void paintNow(Window* parent) {
  InvalidateRect(parent->hWnd, nullptr, TRUE);
  UpdateWindow(parent->hWnd);
}

void expectRect(const Rect& r, int x, int y, int width, int height) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

}  // namespace

TEST(Box, TakesItsParentsHandleAndTranslatesThroughEnclosingBoxes) {
  GuiHarness h;
  auto* g = makeControl<Group>(h.applic(), Rect(100, 50, 200, 100), "Outer");
  auto* c = makeControl<CheckBox>(g, Rect(10, 20, 80, 18), "Inner");
  EXPECT_EQ(c->hWnd, h.applicWindow());
  // The offsets of the nested boxes add up: 100 + 10 + 1 = 111 and 50 + 20 + 2 = 72.
  const Point p = c->plus(Point(1, 2));
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 72);
  expectRect(c->getClientRect(), 0, 0, 80, 18);
  expectRect(c->getTextRect(), 1, 1, 78, 16);
  expectRect(c->getClipRect(), 110, 70, 80, 18);
  // In window coordinates the box starts at (250, 140), but the group ends at (300, 150), so only
  // 50 x 10 of its 100 x 30 is left.
  auto* wide = makeControl<CheckBox>(g, Rect(150, 90, 100, 30), "Wide");
  expectRect(wide->getClipRect(), 250, 140, 50, 10);

  // Hiding the group leaves the child's own visible flag at 1; its clip rectangle becomes empty
  // instead. Code that asks whether a box can be seen must therefore take the enclosing boxes into
  // account.
  g->showWindow(0);
  EXPECT_EQ(c->isWindowVisible(), 1) << "the group's buttons are not told";
  expectRect(c->getClipRect(), 0, 0, 0, 0);
  auto* later = makeControl<CheckBox>(g, Rect(10, 40, 80, 18), "Later");
  EXPECT_EQ(later->isWindowVisible(), 0) << "a box made inside a hidden box starts hidden";
}

TEST(Box, UnchangedMovesAndTextsDoNothing) {
  GuiHarness h;
  auto* c = makeControl<CheckBox>(h.applic(), Rect(10, 10, 80, 18), "Same");
  EventLog log;
  log.watch(c, {evMove});
  Rect same(10, 10, 80, 18);
  c->moveWindow(same);
  EXPECT_TRUE(log.order.empty());
  Rect moved(20, 10, 80, 18);
  c->moveWindow(moved);
  EXPECT_EQ(log.order, (std::vector<int>{evMove}));
  expectRect(c->getWindowRect(), 20, 10, 80, 18);

  // The flag is cleared by hand so that the next call alone decides its value: the same text
  // leaves it at 0, a different one sets it.
  c->redraw = 0;
  c->setWindowText("Same");
  EXPECT_EQ(c->redraw, 0);
  c->setWindowText("Other");
  EXPECT_EQ(c->redraw, 1);
  EXPECT_STREQ(c->getWindowText().pText(), "Other");

  c->enableWindow(0);
  EXPECT_EQ(c->isWindowEnabled(), 0);
  EXPECT_EQ(c->okSetFocus(), 0) << "a disabled box takes no focus";
}

TEST(CustomControl, TheBitmapIsCentredWhenAskedAndNeverAboveOrLeftOfTheBox) {
  GuiHarness h;
  auto* small = makeControl<Static>(h.applic(), Rect(0, 0, 40, 40));
  // 0x8000 as x asks for centring; the bitmap then keeps its own size.
  Rect centre(0x8000, 0, 0, 0);
  ASSERT_NE(Qel::pBitMapQuestion, nullptr);
  const Rect size = Qel::pBitMapQuestion->rect();
  small->setBitMap(*Qel::pBitMapQuestion, centre);
  expectRect(small->rectBitMap(0), (40 - size.width) / 2, (40 - size.height) / 2, size.width, size.height);
  // Centring a bitmap larger than this 4 x 4 box would give a negative offset; the position is
  // held at 0 and the size is not reduced.
  auto* tiny = makeControl<Static>(h.applic(), Rect(0, 50, 4, 4));
  tiny->setBitMap(*Qel::pBitMapQuestion, centre);
  expectRect(tiny->rectBitMap(0), 0, 0, size.width, size.height);
  Rect given(3, 4, 5, 6);
  tiny->setBitMap(*Qel::pBitMapQuestion, given);
  // The argument 1 asks for the pressed face, which shifts the given place by 2 both ways: (3, 4)
  // becomes (5, 6).
  expectRect(tiny->rectBitMap(1), 5, 6, 5, 6);
}

TEST(CustomControl, ThePaintDrawsTheFaceUnlessAnOwnerPaintsIt) {
  GuiHarness h;
  auto* c = makeControl<TracedCheckBox>(h.applic(), Rect(10, 10, 120, 18), "Traced");
  paintNow(h.applic());
  EXPECT_EQ(c->rectangles, (std::vector<int>{0}));
  EXPECT_EQ(c->texts, 1);
  EXPECT_EQ(c->bitmaps, 0);
  EXPECT_EQ(c->focusRects, 0) << "not the focus";
  EXPECT_EQ(c->redraw, 0) << "the paint consumes the redraw flag";

  // The reset comes before setFocus, so the count of 1 below covers both the focus change and the
  // paint.
  c->reset();
  ASSERT_EQ(c->setFocus(), 1);
  paintNow(h.applic());
  EXPECT_EQ(c->focusRects, 1);

  c->reset();
  EventLog owner;
  // The log answers the paint event as handled, which makes the control skip its own drawing.
  owner.answers = {{evPaint, 1}};
  owner.watch(c, {evPaint});
  paintNow(h.applic());
  EXPECT_EQ(owner.count(evPaint), 1);
  EXPECT_TRUE(c->rectangles.empty()) << "the owner painted it";
  EXPECT_EQ(c->texts, 0);
}

TEST(CustomControl, ControlsInsideAHiddenBoxAreNotPainted) {
  GuiHarness h;
  auto* g = makeControl<Group>(h.applic(), Rect(10, 10, 200, 100), "Group");
  auto* c = makeControl<TracedCheckBox>(g, Rect(10, 20, 120, 18), "Inside");
  // This first paint shows that the control is drawn normally, so the zero counts after hiding the
  // group mean something.
  paintNow(h.applic());
  EXPECT_EQ(c->texts, 1);
  c->reset();
  g->showWindow(0);
  paintNow(h.applic());
  EXPECT_EQ(c->texts, 0);
  EXPECT_TRUE(c->rectangles.empty());
}

TEST(Recess, ThinRecessesBecomeTwoPixelRules) {
  // A side of 0 or 1 becomes 2 while the long side keeps its length. In the thin cases the result
  // has an odd x and an even y: (4, 7) moves to (5, 6), but (5, 8) stays. The last case is thick
  // enough to be left alone.
  struct {
    Rect given;
    int x, y, width, height;
  } cases[] = {
      {Rect(4, 7, 100, 1), 5, 6, 100, 2},
      {Rect(5, 8, 100, 0), 5, 8, 100, 2},
      {Rect(10, 3, 1, 50), 11, 2, 2, 50},
      {Rect(10, 3, 30, 20), 10, 3, 30, 20},
  };
  for (auto& c : cases) expectRect(Recess::adjRectDip(c.given), c.x, c.y, c.width, c.height);

  GuiHarness h;
  // Construction and moveWindow both apply the adjustment, so getWindowRect reports the adjusted
  // place and not the one asked for.
  auto* rule = makeControl<Recess>(h.applic(), Rect(4, 7, 100, 1));
  expectRect(rule->getWindowRect(), 5, 6, 100, 2);
  Rect moved(8, 9, 50, 1);
  rule->moveWindow(moved);
  expectRect(rule->getWindowRect(), 9, 8, 50, 2);
  EXPECT_EQ(rule->okSetFocus(), 0);
}

TEST(Recess, OnlyTheFocusableKindIsEnteredByTheMouse) {
  GuiHarness h;
  HWND hwnd = h.applicWindow();
  auto* plain = makeControl<Recess>(h.applic(), Rect(10, 10, 100, 60));
  auto* inPlain = makeControl<CheckBox>(plain, Rect(10, 10, 60, 18), "a");
  auto* focusable = makeControl<RecessFocusable>(h.applic(), Rect(200, 10, 100, 60));
  auto* inFocusable = makeControl<CheckBox>(focusable, Rect(10, 10, 60, 18), "b");
  // The focusable kind does not answer to ctRecess, so a test for that type does not match it.
  EXPECT_EQ(focusable->isA(ctRecess), 0);
  EXPECT_EQ(focusable->isA(ctRecessFocusable), 1);
  // The point lies inside the check box at window position (20, 20), yet the plain recess keeps
  // the click from reaching it.
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(25, 25));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, at(25, 25));
  EXPECT_EQ(inPlain->getCheck(), 0);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(215, 25));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, at(215, 25));
  EXPECT_EQ(inFocusable->getCheck(), 1);
}

TEST(Static, NeverTakesTheFocusAndPlacesItsCaption) {
  GuiHarness h;
  auto* s = makeControl<Static>(h.applic(), Rect(10, 10, 100, 20), "Label");
  EXPECT_EQ(s->okSetFocus(), 0);
  EXPECT_EQ(s->setFocus(), 0);
  EXPECT_EQ(s->textPoint(0).x, 3);
  EXPECT_EQ(s->isA(ctStatic), 1);
  EXPECT_EQ(s->isA(ctBox), 1);
  EXPECT_EQ(s->isA(ctRecess), 0);
}

TEST(Recess, IndiciaPaintsTheCaptionColoursAndBack) {
  GuiHarness h;
  auto* r = makeControl<Recess>(h.applic(), Rect(10, 10, 100, 30), "Title");
  ASSERT_NE(Qel::pBrushBkgdSolid, nullptr);
  EXPECT_EQ(r->brushWindow.handle(), Qel::pBrushBkgdSolid->handle());
  r->setWindowIndicia(1);
  EXPECT_EQ(r->indicia, 1);
  // Handles are compared because the brush members are separate objects that may hold the same GDI
  // brush.
  EXPECT_NE(r->brushWindow.handle(), Qel::pBrushBkgdSolid->handle());
  EXPECT_EQ(r->colorText, GetSysColor(COLOR_CAPTIONTEXT));
  r->setWindowIndicia(0);
  EXPECT_EQ(r->brushWindow.handle(), Qel::pBrushBkgdSolid->handle());
  EXPECT_EQ(r->colorText, GetSysColor(COLOR_WINDOWTEXT));
}
