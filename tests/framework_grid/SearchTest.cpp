#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Group.h"
#include "tests/framework_grid/GridFixture.h"

namespace {

class Searching : public GridTest {
 protected:
  static std::string current(Table* grid) { return grid->getRecord().getString(0).pText(); }
  Field* columnAt(int i) { return static_cast<Field*>(columns.pObjectAt(i)); }
  // Types into a title search edit as the user does.
  static void typeInto(Window* edit, const char* text) {
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->setFocus(), 1);
    kvo::test::GuiHarness::type(GetFocus(), text);
  }
  static constexpr unsigned long kBothTitles = Table::kFramed | Table::kTopTitles | Table::kBottomTitles | Table::kWholeRow;
};

}  // namespace

// The found record stands in the middle row, or higher when fewer records
// precede it.
TEST_F(Searching, ASearchTextShowsTheFoundRecordInTheMiddleRow) {
  createPeople(200);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  const int middle = (rows - 1) / 2;
  struct Case {
    int found, row;
  };
  const Case cases[] = {{100, middle}, {2, 1}, {1, 0}, {200, middle}, {150, middle}};
  for (const Case& c : cases) {
    String text(key(c.found).c_str());
    grid->setConvergeText(text);
    EXPECT_EQ(current(grid), key(c.found));
    const int top = c.found - c.row;
    EXPECT_EQ(shown(grid), keys(top, std::min(rows, 200 - top + 1), rows)) << "search for " << key(c.found);
    EXPECT_NE(grid->pSelectColRecord(grid->recordAt(c.row)), nullptr) << "the found row is selected";
  }
}

TEST_F(Searching, AKeyThatMatchesNothingLeavesThePageAsItWas) {
  createPeople(60);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  grid->doTableMove(10);
  const std::vector<std::string> before = shown(grid);
  String text("K00505");
  grid->setConvergeText(text);
  EXPECT_EQ(shown(grid), before);
  String empty;
  grid->setConvergeText(empty);
  EXPECT_EQ(shown(grid), keys(11, rows, rows));
}

// Typing in a name column's search edit orders the view by that column's
// title button and moves to the first name that starts with the text.
TEST_F(Searching, TypingInATitleEditOrdersByItsColumnAndSeeksTheName) {
  createPeople(50);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 240, kBothTitles, Field::flagOrderButton,
                         Field::flagOrderButton | Field::flagSearchEdit);
  const int rows = grid->rows;
  ASSERT_EQ(grid->bottomTitleHeight, 25);
  ASSERT_EQ(grid->topTitleHeight, 25);
  typeInto(columnAt(1)->pWin, "N0030");
  h.pumpPending();
  EXPECT_EQ(view.body()->indexNumber, 1) << "the name's title button was checked";
  EXPECT_EQ(current(grid), key(21)) << "N0030 belongs to K0021";
  const std::vector<std::string> rowsShown = shown(grid);
  EXPECT_NE(std::find(rowsShown.begin(), rowsShown.end(), key(21)), rowsShown.end());
  ASSERT_EQ(static_cast<int>(rowsShown.size()), rows);
}

TEST_F(Searching, ATitleButtonOrdersTheViewAndShowsItFromItsFirstRecord) {
  createPeople(30);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220, Table::kFramed | Table::kTopTitles | Table::kWholeRow, Field::flagOrderButton,
                         Field::flagOrderButton);
  const int rows = grid->rows;
  grid->doTableMove(5);
  String text(key(9).c_str());
  grid->setConvergeText(text);
  ASSERT_FALSE(grid->getRecord().isBlank());

  // Title controls stand in the reverse of the column order.
  grid->topTitleGroup->setCheckAt(0, 1);
  EXPECT_EQ(view.body()->indexNumber, 1);
  std::vector<std::string> byName;
  for (int i = 0; i < rows; ++i) byName.push_back(key(30 - i));
  EXPECT_EQ(shown(grid), byName) << "names run backwards against the keys";
  EXPECT_TRUE(grid->getRecord().isBlank()) << "the selection is cleared";

  grid->topTitleGroup->setCheckAt(1, 1);
  EXPECT_EQ(view.body()->indexNumber, 0);
  EXPECT_EQ(shown(grid), keys(1, rows, rows));
}

// A grid over a two-part key keeps the fixed part of the current row and
// shows it in the title to the left of the typed part.
TEST_F(Searching, ATwoPartKeySearchKeepsTheCurrentRowsFixedPart) {
  createPeople(20);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 240, kBothTitles, Field::flagSearchSplitAlt,
                         Field::flagSearchSplit | Field::flagSearchEdit);
  const Rect cell = grid->rowAndCol2Rect(0, 2);
  kvo::test::GuiHarness::click(grid->hWnd, Point(cell.x + 2, cell.y + 2));
  ASSERT_EQ(current(grid), key(3));
  typeInto(columnAt(1)->pWin, "N");
  std::vector<Window*> titles = Box::windowsOf(grid->bottomTitleGroup->children);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(std::string(titles[1]->getWindowText().pText()), key(3)) << "the key column's title shows the fixed part";
}
