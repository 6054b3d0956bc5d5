/*
 * Checks how ViewerNote measures, formats, scrolls and paints read-only text in units of character
 * cells. RecordingNote intercepts paintLine, so a test can compare the rows really painted with
 * textTop, vPosition and the content size. Setting a text or picture recomputes the measures, and
 * the scroll range follows from the content height less the visible page. Tests that look at
 * painted lines clear the record first and then force a paint.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/ui/ViewerNote.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// Records the lines the viewer paints, with their rows.
class RecordingNote : public ViewerNote {
 public:
  using ViewerNote::ViewerNote;
  // Keeps the line and its row, then lets the base class paint as usual. The line is copied into a
  // std::string, so the record does not depend on the caller's buffer.
  void paintLine(const char* line, int row) override {
    painted.emplace_back(line, row);
    ViewerNote::paintLine(line, row);
  }
  std::vector<std::pair<std::string, int>> painted;
};

RecordingNote* makeNote(Window* parent, Rect r) {
  Attr attr(parent, r, String(""), 5);
  CallBack none;
  auto* v = new RecordingNote(attr, none);
  v->showWindow(1);
  return v;
}

// UpdateWindow has WM_PAINT handled at once, without waiting for the message loop, so the painted
// lines are recorded when this returns.
void repaint(ViewerNote* v) {
  InvalidateRect(v->hWnd, nullptr, TRUE);
  UpdateWindow(v->hWnd);
}

}  // namespace

TEST(ViewerNote, MeasuresLinesAndWidthsAndPaintsTheUnfinishedLastLine) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 400, 300));
  ASSERT_GT(v->vUnit, 0);
  ASSERT_GT(v->hUnit, 0);
  EXPECT_EQ(v->isA(ctViewerNote), 1);
  EXPECT_EQ(v->isA(ctView), 1);
  EXPECT_EQ(v->isA(ctViewer), 0);
  EXPECT_EQ(v->okSetFocus(), 0);

  v->setWindowText("one\r\ntwo\r\nthree\r\n");
  const int top = v->textTop;
  EXPECT_EQ(top, 2 / v->vUnit + 2) << "an empty picture leaves 2 lines of margin";
  EXPECT_EQ(v->contentHeight, 3 + top);
  // The longest line, "three", has 5 characters, and 3 columns of margin are added.
  EXPECT_EQ(v->contentWidth, 5 + 3);

  v->setWindowText("one\r\ntwo\r\nthree");
  EXPECT_EQ(v->contentHeight, 2 + top) << "the last line without a break is not counted";
  v->painted.clear();
  repaint(v);
  ASSERT_EQ(v->painted.size(), 3u) << "but it is painted";
  EXPECT_EQ(v->painted[2].first, "three");
  EXPECT_EQ(v->painted[2].second, top + 2);
  EXPECT_EQ(v->painted[0].second, top);

  // Starting at -1 keeps a call that fills in nothing from passing as a range of 0.
  int low = -1, high = -1;
  GetScrollRange(v->hWnd, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0) << "a window taller than its content does not scroll";
}

TEST(ViewerNote, TabsCountFromTheFirstColumnWithTheMargin) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 400, 300));
  v->setWindowText("a\tb\r\n");
  // Without the margin the tab runs from column 1 to the stop at 8, so "b" ends at 9. In the
  // formatted line "a" stands in column 3 and the tab fills columns 4 to 7, so "b" is again in
  // column 8.
  EXPECT_EQ(v->contentWidth, 9 + 3) << "measured without the margin, then the margin added";
  EXPECT_STREQ(v->formatLine("a\tb").pText(), "   a    b");
  // The tabs are expanded first and the 2 scrolled columns cut off afterwards; the gap between "a"
  // and "b" stays 4 wide.
  v->hPosition = 2;
  EXPECT_STREQ(v->formatLine("a\tb").pText(), " a    b") << "scrolled across, the tab stops stay";
  v->hPosition = 0;
  v->hPage = 5;
  EXPECT_STREQ(v->formatLine("a\tb").pText(), "   a ") << "only the visible columns";
}

TEST(ViewerNote, APictureMovesTheTextDown) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 400, 300));
  HDC screen = GetDC(nullptr);
  BitMap picture;
  picture.createCompatible(screen, 30, 40);
  ReleaseDC(nullptr, screen);
  // A fixed line height makes the result independent of the font: 42 / 16 is 2 in whole numbers,
  // plus 2 lines of margin gives 4.
  v->vUnit = 16;
  v->setWindowText("x\r\n");
  Rect unused;
  v->setBitMap(picture, unused);
  EXPECT_EQ(v->textTop, 4) << "(40 + 2) / 16 + 2";
  EXPECT_EQ(v->contentHeight, 1 + 4);
}

TEST(ViewerNote, PagesThroughALongTextInRange) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 300, 200));
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  v->setWindowText(text.c_str());
  const int page = v->vPage;
  ASSERT_GT(page, 2);
  const int maxPosition = v->contentHeight - page;
  int low = -1, high = -1;
  GetScrollRange(v->hWnd, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, maxPosition);

  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(v->vPosition, page);
  v->painted.clear();
  repaint(v);
  ASSERT_FALSE(v->painted.empty());
  // Rows above the window are skipped; the first visible row is 0.
  bool sawRowZero = false;
  for (auto& [line, row] : v->painted) {
    EXPECT_LT(row, page);
    if (row == 0) {
      sawRowZero = true;
      EXPECT_EQ(line, "line " + std::to_string(page - v->textTop));
    }
  }
  EXPECT_TRUE(sawRowZero);

  // Forty pages are more than enough to run past the end: even a page of 3 would ask for 120
  // lines, about twice the content.
  for (int i = 0; i < 40; ++i) SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(v->vPosition, maxPosition);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(v->vPosition, 0);

  v->setWindowText("short\r\n");
  EXPECT_EQ(v->vPosition, 0) << "a new text starts at the top";
}

TEST(ViewerNote, AResizeKeepsThePositionAndRecomputesThePage) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 300, 200));
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line\r\n";
  v->setWindowText(text.c_str());
  const int page = v->vPage;
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageA(v->hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  ASSERT_EQ(v->vPosition, 2);
  Rect taller(10, 10, 300, 400);
  v->moveWindow(taller);
  EXPECT_GT(v->vPage, page);
  EXPECT_EQ(v->vPosition, 2);
  int low = -1, high = -1;
  GetScrollRange(v->hWnd, SB_VERT, &low, &high);
  // The content is unchanged, so a larger page must shorten the range by as many lines as it
  // gained.
  EXPECT_EQ(high, v->contentHeight - v->vPage);
}

// Received report texts line their values, flags and units up in columns:
// every character of the viewer's font is as wide as the next, whatever
// fonts the machine has.
TEST(ViewerNote, TheTextIsInAFixedPitchFont) {
  GuiHarness h;
  RecordingNote* v = makeNote(h.applic(), Rect(10, 10, 400, 300));
  HDC dc = GetDC(v->hWnd);
  ASSERT_NE(dc, nullptr);
  // The viewer's own font has to be selected, since a fresh device context would measure with its
  // default font. The old one is put back before the release.
  HGDIOBJ old = SelectObject(dc, v->fontWindow.handle());
  TEXTMETRICA m{};
  GetTextMetricsA(dc, &m);
  SIZE narrow{}, wide{};
  GetTextExtentPoint32A(dc, "iiiiiiiiii", 10, &narrow);
  GetTextExtentPoint32A(dc, "WWWWWWWWWW", 10, &wide);
  SelectObject(dc, old);
  ReleaseDC(v->hWnd, dc);
  EXPECT_EQ(m.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the system's flag means a variable pitch";
  EXPECT_EQ(narrow.cx, wide.cx);
  // Ties the measured width to the column unit the layout uses: ten characters take exactly ten
  // units.
  EXPECT_EQ(narrow.cx, 10 * v->hUnit);
}
