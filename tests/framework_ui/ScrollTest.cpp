/*
 * Checks scroll bar controls by sending their parent the messages Windows sends for a user's
 * action, then reading the position and the evScroll events. The bar computes the new position,
 * keeps it within the range and raises an event only when the position has changed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/ui/Scroll.h"
#include "tests/framework_ui/ControlProbe.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// A scroll bar control notifies its parent, so the message goes there with the bar's handle in
// lParam. The code is the low word of wParam and the thumb position the high word.
void scrollCode(Window* parent, Window* bar, UINT message, int code, int thumb = 0) {
  SendMessageA(parent->hWnd, message, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(bar->hWnd));
}

}  // namespace

TEST(Scroll, PageAndLineStepsStayInRangeAndReportOnlyChanges) {
  GuiHarness h;
  Attr attr(h.applic(), Rect(10, 10, 200, 16), String(""), 1);
  CallBack none;
  auto* bar = new HorizScroll(attr, none);
  ASSERT_NE(bar->hWnd, nullptr);
  bar->setScrollRangeAndPage(0, 100, 10);
  EXPECT_EQ(bar->getScrollPage(), 10);
  Event e;
  // Set before the log starts watching, so this move is not recorded. The page step below would
  // reach 95 + 10 = 105 and is held at 100.
  bar->setScrollPos(95, e);
  EventLog log;
  log.watch(bar, {evScroll});
  std::vector<WPARAM> positions;
  log.action = [&](int, Event& ev) { positions.push_back(ev.wParam); };

  scrollCode(h.applic(), bar, WM_HSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(bar->getScrollPos(), 100);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_PAGEDOWN);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_LINEDOWN);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(positions, (std::vector<WPARAM>{100})) << "nothing raised at the end of the range";

  // From 100, a line up gives 99, a page up 89 and the dropped thumb 42. Tracking and
  // end-of-scroll raise nothing, the top gives 0, and a further line up at 0 is no change.
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_LINEUP);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_PAGEUP);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_THUMBPOSITION, 42);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_THUMBTRACK, 60);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_ENDSCROLL);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_TOP);
  scrollCode(h.applic(), bar, WM_HSCROLL, SB_LINEUP);
  EXPECT_EQ(positions, (std::vector<WPARAM>{100, 99, 89, 42, 0}));
  EXPECT_EQ(bar->getScrollPos(), 0);
}

TEST(Scroll, VerticalBarsAndClassNumbers) {
  GuiHarness h;
  CallBack none;
  Attr a(h.applic(), Rect(10, 10, 16, 200), String(""), 2);
  auto* v = new VertScroll(a, none);
  Attr b(h.applic(), Rect(40, 10, 200, 16), String(""), 3);
  auto* horizontal = new HorizScroll(b, none);
  EXPECT_NE(GetWindowLongPtrA(v->hWnd, GWL_STYLE) & SBS_VERT, 0);
  EXPECT_EQ(GetWindowLongPtrA(horizontal->hWnd, GWL_STYLE) & SBS_VERT, 0);
  for (Window* w : {static_cast<Window*>(v), static_cast<Window*>(horizontal)}) {
    EXPECT_EQ(w->isA(ctScroll), 1);
    EXPECT_EQ(w->isA(ctHorizScroll), 0);
    EXPECT_EQ(w->isA(ctVertScroll), 0);
  }
  v->setScrollRangeAndPage(0, 20, 5);
  Event e;
  // A page up from 20 with a page of 5 has to land on 15.
  v->setScrollPos(20, e);
  scrollCode(h.applic(), v, WM_VSCROLL, SB_PAGEUP);
  EXPECT_EQ(v->getScrollPos(), 15);
  v->setWindowText("ignored");
  EXPECT_STREQ(v->getWindowText().pText(), "");
}
