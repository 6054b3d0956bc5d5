/*
 * Tests how a grid divides its width among its columns, slides them sideways and maps points back
 * to rows and columns. Each test creates the PEOPLE rows first, then the view, which needs the
 * table's path, and then the grid. The expected positions rest on one rule: columns start at 0 and
 * each takes its width plus 3.
 */
#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Group.h"
#include "tests/framework_grid/GridFixture.h"

namespace {

class Layout : public GridTest {
 protected:
  // A grid of the given width over PEOPLE with columns of the given widths
  // and kinds (all showing the key).
  Table* gridOf(Vue& view, int width, const std::vector<std::pair<int, unsigned long>>& widths,
                unsigned long style = Table::kFramed | Table::kTopTitles | Table::kWholeRow) {
    // The columns array belongs to the fixture, so a second call in one test would add to the
    // columns of the first.
    for (const auto& [w, kind] : widths) makeColumn("Col", kind, 0, w);
    Attr attr(h.applic(), Rect(10, 10, width, 200), String(), 0, static_cast<long>(style));
    CallBack none;
    auto* grid = new Table(attr, none);
    grids.push_back(grid);
    grid->setVue(view);
    grid->makeFields(columns);
    grid->showWindow(1);
    h.pumpPending();
    return grid;
  }
  Field* columnAt(int i) { return static_cast<Field*>(columns.pObjectAt(i)); }
};

}  // namespace

// Stretch columns give up the missing width between them; the last one
// takes the remainder.
TEST_F(Layout, StretchColumnsShareTheMissingWidth) {
  createPeople(3);
  Vue view = peopleView();
  const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  // Columns 60, 70 (stretch), 50 and 80 (stretch): total 260 + 3 * 4 + 3.
  const int wanted = scrollBar + 275 + 8;
  Table* grid = gridOf(view, wanted - 11, {{60, Field::kindTextAlt}, {70, Field::kindGrid}, {50, Field::kindTextAlt},
                                           {80, Field::kindGrid}},
                       Table::kFramed | Table::kTopTitles | Table::kFitColumns);
  // The grid is 11 too narrow: 11 / 2 takes 5 from the first stretch column, 70 - 5 = 65, and the
  // remaining 6 from the last, 80 - 6 = 74.
  EXPECT_EQ(columnAt(1)->attr.rect.width, 65);
  EXPECT_EQ(columnAt(3)->attr.rect.width, 74);
  // Column 0 takes 60 + 3 and the narrowed column 1 takes 65 + 3, so column 2 starts at 131.
  EXPECT_EQ(columnAt(2)->columnX, 63 + 68);
  EXPECT_EQ(grid->getWindowRect().width, wanted - 11);
  EXPECT_EQ(grid->hScrolling, 0);
}

TEST_F(Layout, AGridNarrowerThanItsColumnsSlidesTheUnlockedOnes) {
  createPeople(5);
  Vue view = peopleView();
  Table* grid = gridOf(view, 180, {{60, Field::kindTextAlt}, {90, Field::kindTextAlt}, {100, Field::kindTextAlt},
                                   {70, Field::kindTextAlt}});
  ASSERT_EQ(grid->hScrolling, 1);
  int low = 0, high = 0;
  GetScrollRange(grid->hWnd, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 2) << "one position per unlocked column but the last";

  SendMessageA(grid->hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(grid->hPosition, 1);
  // Columns 0, 1 and 2 start at 0, 63 and 156, so one step slides by 93, the width of column 1
  // plus 3.
  EXPECT_EQ(grid->hOffset, columnAt(2)->columnX - columnAt(1)->columnX);
  // The title controls stand in the reverse of the column order.
  std::vector<Window*> titles = Box::windowsOf(grid->topTitleGroup->children);
  ASSERT_EQ(titles.size(), 4u);
  EXPECT_EQ(titles[3]->getWindowRect().x, 3) << "the locked column stays";
  EXPECT_EQ(titles[2]->getWindowRect().x, -10000) << "the scrolled-out column's title is hidden";
  // 156 - 93 + 3 = 66, the place that belongs to the title of column 1 before the step.
  EXPECT_EQ(titles[1]->getWindowRect().x, columnAt(2)->columnX - grid->hOffset + 3);

  // A click where the scrolled-out column was hits the column slid there.
  const Rect cell = grid->rowAndCol2Rect(2, 1);
  Point p(cell.x + 2, cell.y + 2);
  int column = -1, row = -1;
  ASSERT_EQ(grid->point2RowAndCol(p, column, row), 1);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
  Point locked(5, cell.y + 2);
  ASSERT_EQ(grid->point2RowAndCol(locked, column, row), 1);
  EXPECT_EQ(column, 0);
}

TEST_F(Layout, AnEditingGridDoesNotScrollSideways) {
  createPeople(5);
  Vue view = peopleView();
  GridOwner owner;
  Table* grid = makeEditGrid(view, 200, &owner);
  grid->rectWindow.width = 120;
  grid->refreshTable(0);
  // The columns need 16 + 80 + 120 and their gaps, more than the 120 given, so scrolling is on.
  // The zero offset below therefore does not come from columns that fit.
  ASSERT_EQ(grid->hScrolling, 1);
  SendMessageA(grid->hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(grid->hOffset, 0);
}

TEST_F(Layout, ClicksSelectRowsAndTellTheOwnerTheColumn) {
  createPeople(10);
  Vue view = peopleView();
  GridOwner owner;
  Table* grid = makeGrid(view, 220);
  owner.attach(grid);
  struct Clicked : Object {
    void down(Event& e) { column = static_cast<int>(e.wParam); }
    // Starting at -1 tells an event that never came from a click in column 0.
    int column = -1;
  } clicked;
  grid->insertCallBack(CallBack(&Clicked::down, &clicked, evLButtonDown));

  const Rect first = grid->rowAndCol2Rect(1, 0);
  kvo::test::GuiHarness::click(grid->hWnd, Point(first.x + 2, grid->rowsArea.y + 1));
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(1)) << "the inset band above the first row is row 0";
  EXPECT_EQ(clicked.column, 1);

  // Rows count from 0 and keys from 1, so row 4 holds key(5).
  const Rect cell = grid->rowAndCol2Rect(0, 4);
  SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
  EXPECT_EQ(owner.doubleClicks, 1);
  EXPECT_EQ(grid->getRecord().getString(0).pText(), key(5));

  // The last row is blank only while the grid shows more rows than the 10 people created; a lower
  // grid or more people would break this step.
  const Rect blank = grid->rowAndCol2Rect(0, grid->rows - 1);
  SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(blank.x + 2, blank.y + 2));
  EXPECT_EQ(owner.doubleClicks, 1) << "a blank row is not opened";

  kvo::test::GuiHarness::command(grid->hWnd, Table::kCommandOpenRow);
  EXPECT_EQ(owner.doubleClicks, 2) << "the form's open command works as a double click";
}
