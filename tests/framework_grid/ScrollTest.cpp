/*
 * Tests how a grid moves over its view by scroll bar, doTableMove, keyboard and mouse, and what is
 * selected afterwards. A page is checked by comparing shown(grid) with keys(first, count, rows):
 * count records starting at first, then blanks up to rows. Expected pages are worked out from
 * grid->rows, because the number of visible rows follows from the window's size. The order of
 * moves within a test matters, since a move starts from the page left by the one before.
 */
#include <string>
#include <vector>

#include "tests/framework_grid/GridFixture.h"

namespace {

using Keys = std::vector<std::string>;

class Scrolling : public GridTest {};

}  // namespace

TEST_F(Scrolling, AGridShowsTheFirstPageAndPagesWithinTheViewsEnds) {
  createPeople(60);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  // The bounds keep the first moves away from the end: with 60 records and fewer than 30 rows, a
  // line and a page down still fit.
  ASSERT_GE(rows, 5);
  ASSERT_LT(rows, 30);
  EXPECT_EQ(shown(grid), keys(1, rows, rows));
  // The thumb rests at 64 wherever the page is, so it tells nothing about the position in the
  // view; a drag is read as a distance from 64.
  EXPECT_EQ(grid->getVScrollPos(), 64);

  scroll(grid, SB_LINEDOWN);
  EXPECT_EQ(shown(grid), keys(2, rows, rows));
  scroll(grid, SB_PAGEDOWN);
  // A page is rows - 1 records, so one row stays in sight: with 10 rows the top goes from K0002 to
  // K0011, which was the bottom row.
  EXPECT_EQ(shown(grid), keys(2 + rows - 1, rows, rows));
  EXPECT_EQ(grid->getVScrollPos(), 64) << "the thumb is parked again";
  scroll(grid, SB_PAGEUP);
  scroll(grid, SB_LINEUP);
  EXPECT_EQ(shown(grid), keys(1, rows, rows));
  scroll(grid, SB_LINEUP);
  EXPECT_EQ(shown(grid), keys(1, rows, rows)) << "the first record stays on the top row";

  scroll(grid, SB_BOTTOM);
  EXPECT_EQ(shown(grid), keys(61 - rows, rows, rows));
  scroll(grid, SB_LINEDOWN);
  EXPECT_EQ(shown(grid), keys(61 - rows, rows, rows)) << "the last record stays on the bottom row";
  scroll(grid, SB_PAGEDOWN);
  EXPECT_EQ(shown(grid), keys(61 - rows, rows, rows));
  scroll(grid, SB_TOP);
  EXPECT_EQ(shown(grid), keys(1, rows, rows));
}

TEST_F(Scrolling, APageThatRunsIntoTheEndMovesAsFarAsTheEnd) {
  createPeople(40);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  // Five records left below the bottom row.
  const int top = 40 - rows - 5 + 1;
  // With 10 rows top is 26 and the page ends at K0035. The move of 8 below is then cut to the 5
  // records left, which makes K0031 the top row.
  grid->doTableMove(top - 1);
  ASSERT_EQ(shown(grid), keys(top, rows, rows));
  grid->doTableMove(8);
  EXPECT_EQ(shown(grid), keys(top + 5, rows, rows));
  grid->doTableMove(-100);
  EXPECT_EQ(shown(grid), keys(1, rows, rows)) << "a long jump back stops on the first record";
}

TEST_F(Scrolling, ThumbJumpsShowTheRowsAfterTheTarget) {
  createPeople(200);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  struct Case {
    int thumb;
    int top;
  };
  // The cases run in turn on one grid, so their order matters: 70 - 64 moves 6 down from 1 to 7,
  // 40 more gives 47, and 30 back gives 17. The last case moves 48 back from the final page, so a
  // thumb at 16 is still read as a distance and not as the top band.
  const Case cases[] = {
      {70, 7},             // six rows down
      {64 + 40, 47},       // beyond a page: the page is read back from the target
      {64 - 30, 17},       // and backwards
      {10, 1},             // the top band goes to the first record
      {120, 201 - rows},   // the bottom band to the last
      {64 - 48, 201 - rows - 48},
  };
  for (const Case& c : cases) {
    scroll(grid, SB_THUMBPOSITION, c.thumb);
    EXPECT_EQ(shown(grid), keys(c.top, rows, rows)) << "thumb at " << c.thumb;
    EXPECT_EQ(grid->getVScrollPos(), 64);
  }
}

TEST_F(Scrolling, AViewShorterThanTheGridShowsBlankRowsAfterItsRecords) {
  createPeople(3);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  EXPECT_EQ(shown(grid), keys(1, 3, rows));
  scroll(grid, SB_LINEDOWN);
  EXPECT_EQ(shown(grid), keys(1, 3, rows));
  // Unlike a line down, kMoveEnd moves even a view that fits: the blanks go on top, and with 10
  // rows the three records land at indexes 7 to 9.
  grid->doTableMove(Table::kMoveEnd);
  Keys expected(static_cast<size_t>(rows));
  expected[static_cast<size_t>(rows - 3)] = key(1);
  expected[static_cast<size_t>(rows - 2)] = key(2);
  expected[static_cast<size_t>(rows - 1)] = key(3);
  EXPECT_EQ(shown(grid), expected) << "the last record on the bottom row";
  grid->doTableMove(Table::kMoveBegin);
  EXPECT_EQ(shown(grid), keys(1, 3, rows));
}

TEST_F(Scrolling, AnEmptyViewShowsBlankRowsAndNoKeySelectsAnything) {
  createPeople(0);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  EXPECT_EQ(shown(grid), keys(1, 0, rows));
  ASSERT_EQ(grid->setFocus(), 1);
  for (int k : {VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_HOME, VK_PRIOR}) {
    kvo::test::GuiHarness::key(grid->hWnd, k);
    EXPECT_TRUE(grid->getRecord().isBlank()) << "key " << k;
    EXPECT_EQ(grid->getSelectRecords().pObject(1), nullptr);
  }
  scroll(grid, SB_THUMBPOSITION, 100);
  scroll(grid, SB_BOTTOM);
  EXPECT_EQ(shown(grid), keys(1, 0, rows));
}

// A grid whose rows are shown but none chosen yet (a list opened on an
// empty field, a window's list before the first click) chooses its first
// row with the first arrow key, either way, and the next arrow moves on.
TEST_F(Scrolling, TheFirstArrowChoosesTheFirstRowShown) {
  createPeople(30);
  // Each arrow gets a new grid, because the first press leaves a row chosen and the test needs a
  // grid with none.
  for (int first : {VK_DOWN, VK_UP}) {
    SCOPED_TRACE(first);
    Vue view = peopleView();
    Table* grid = makeGrid(view, 220);
    ASSERT_TRUE(grid->getRecord().isBlank());
    ASSERT_EQ(grid->setFocus(), 1);
    kvo::test::GuiHarness::key(grid->hWnd, first);
    EXPECT_EQ(grid->getRecord().getString(0).pText(), key(1));
    EXPECT_EQ(shown(grid).front(), key(1)) << "nothing scrolled";
    EXPECT_NE(grid->pSelectColRecord(grid->recordAt(0)), nullptr) << "the row is selected";
    kvo::test::GuiHarness::key(grid->hWnd, VK_DOWN);
    EXPECT_EQ(grid->getRecord().getString(0).pText(), key(2));
    grid->close();
  }
}

// A list shorter than the grid has empty places below its last row; the
// first arrow still chooses the first row, not an empty place.
TEST_F(Scrolling, TheFirstArrowInAShortListChoosesItsFirstRow) {
  createPeople(3);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  // Without empty places below the third row the test would prove nothing.
  ASSERT_GT(grid->rows, 3);
  ASSERT_EQ(grid->setFocus(), 1);
  kvo::test::GuiHarness::key(grid->hWnd, VK_DOWN);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(1));
  kvo::test::GuiHarness::key(grid->hWnd, VK_DOWN);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(2));
  grid->close();
}

TEST_F(Scrolling, AOneRowGridStepsRecordByRecord) {
  createPeople(4);
  Vue view = peopleView();
  Table* grid = makeGridOfRows(view, 1);
  ASSERT_EQ(grid->rows, 1);
  EXPECT_EQ(shown(grid), Keys{key(1)});
  scroll(grid, SB_LINEDOWN);
  EXPECT_EQ(shown(grid), Keys{key(2)});
  // With one row the usual step of rows - 1 would be 0, yet a page down must still move one
  // record.
  scroll(grid, SB_PAGEDOWN);
  EXPECT_EQ(shown(grid), Keys{key(3)});
  scroll(grid, SB_BOTTOM);
  EXPECT_EQ(shown(grid), Keys{key(4)});
  scroll(grid, SB_LINEDOWN);
  EXPECT_EQ(shown(grid), Keys{key(4)});
  scroll(grid, SB_LINEUP);
  EXPECT_EQ(shown(grid), Keys{key(3)});
}

TEST_F(Scrolling, KeysMoveTheSelectionAndScrollAtTheEdges) {
  createPeople(80);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  const Rect cell = grid->rowAndCol2Rect(0, 2);
  kvo::test::GuiHarness::click(grid->hWnd, Point(cell.x + 2, cell.y + 2));
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(3));
  kvo::test::GuiHarness::key(grid->hWnd, VK_DOWN);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(4));

  kvo::test::GuiHarness::key(grid->hWnd, VK_HOME);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(1));
  kvo::test::GuiHarness::key(grid->hWnd, VK_NEXT);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(rows)) << "first to the last visible row";
  EXPECT_EQ(shown(grid), keys(1, rows, rows));
  // The first Page Down only moved the selection to the bottom row; this one scrolls by rows - 1.
  // With 10 rows the page becomes K0010..K0019 and K0019, that is 2 * 10 - 1, is selected.
  kvo::test::GuiHarness::key(grid->hWnd, VK_NEXT);
  EXPECT_EQ(shown(grid), keys(rows, rows, rows)) << "the old last row is the new first row";
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(2 * rows - 1));

  kvo::test::GuiHarness::key(grid->hWnd, VK_END);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(80));
  kvo::test::GuiHarness::key(grid->hWnd, VK_DOWN);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(80)) << "Down on the bottom row's last record";
  kvo::test::GuiHarness::key(grid->hWnd, VK_UP);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(79));

  // Up from the last record left K0079 selected, one row above the bottom. Its marks record holds
  // one number per column.
  Record* marks = grid->pSelectColRecord(grid->recordAt(rows - 2));
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->getLong(0), 1);
  EXPECT_EQ(marks->getLong(1), 1) << "whole-row selection marks every column";
}

TEST_F(Scrolling, ShiftClickAddsToAMultiSelection) {
  createPeople(20);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220, Table::kFramed | Table::kTopTitles | Table::kMultiSelect);
  // Shift and Ctrl travel in the message's wParam, so no key has to be held down. The parameter
  // keys hides the fixture's keys() inside the lambda.
  auto clickRow = [&](int row, WPARAM keys) {
    const Rect cell = grid->rowAndCol2Rect(1, row);
    SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(cell.x + 2, cell.y + 2));
    SendMessageA(grid->hWnd, WM_LBUTTONUP, keys, MAKELPARAM(cell.x + 2, cell.y + 2));
  };
  clickRow(1, 0);
  clickRow(3, MK_SHIFT);
  clickRow(4, MK_CONTROL);
  EXPECT_NE(grid->pSelectColRecord(grid->recordAt(1)), nullptr);
  EXPECT_NE(grid->pSelectColRecord(grid->recordAt(3)), nullptr);
  Record* marks = grid->pSelectColRecord(grid->recordAt(4));
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->getLong(1), 1);
  EXPECT_EQ(marks->getLong(0), 0) << "without whole-row selection only the clicked column";
  clickRow(2, 0);
  EXPECT_EQ(grid->pSelectColRecord(grid->recordAt(1)), nullptr) << "a plain click replaces the selection";
  EXPECT_NE(grid->pSelectColRecord(grid->recordAt(2)), nullptr);
}

// A grid that shows more rows than the bar's middle band still pages by a
// page: the page of the bar never reaches the bands that mean an end.
TEST_F(Scrolling, ATallGridPagesByAPageNotToAnEnd) {
  createPeople(400);
  Vue view = peopleView();
  // With 52 rows a page moves 51 records, from K0001 to K0052 and then to K0103. If that distance
  // were taken as reaching the bottom band, the last page would appear instead.
  for (int count : {52, 72}) {
    Table* grid = makeGridOfRows(view, count);
    const int rows = grid->rows;
    ASSERT_GT(rows, 49) << "rows " << count;
    scroll(grid, SB_PAGEDOWN);
    EXPECT_EQ(shown(grid), keys(rows, rows, rows)) << "rows " << count;
    scroll(grid, SB_PAGEDOWN);
    EXPECT_EQ(shown(grid), keys(2 * rows - 1, rows, rows));
    scroll(grid, SB_PAGEUP);
    EXPECT_EQ(shown(grid), keys(rows, rows, rows));
    scroll(grid, SB_BOTTOM);
    EXPECT_EQ(shown(grid), keys(401 - rows, rows, rows)) << "the bottom band still goes to the end";
    grid->close();
    // The closed grid is dropped from the fixture's list before the next size is built.
    grids.clear();
  }
}
