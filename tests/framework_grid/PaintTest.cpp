#include <string>

#include "tests/framework_grid/GridFixture.h"

namespace {

class Painting : public GridTest {
 protected:
  // A grid with a key column and a display column whose owner fills field 3.
  Table* displayGrid(Vue& view) {
    makeColumn("Key", Field::kindTextAlt, 0, 80);
    makeColumn("Shown", Field::kindDisplay, 3, 80);
    Attr attr(h.applic(), Rect(10, 10, 300, 220), String(), 0,
              static_cast<long>(Table::kFramed | Table::kTopTitles | Table::kWholeRow));
    CallBack none;
    auto* grid = new Table(attr, none);
    grids.push_back(grid);
    owner.attach(grid);
    grid->setVue(view);
    grid->makeFields(columns);
    grid->showWindow(1);
    h.pumpPending();
    return grid;
  }
  GridOwner owner;
};

}  // namespace

// A display column asks its owner for the text of every cell it paints,
// once per paint, with the row's record to fill; blank rows ask nothing.
TEST_F(Painting, ADisplayColumnAsksItsOwnerOncePerPaintedCell) {
  createPeople(3);
  Vue view = peopleView();
  Table* grid = displayGrid(view);
  owner.shows = 0;
  grid->updateTableArea();
  EXPECT_EQ(owner.shows, 3);
  EXPECT_EQ(std::string(grid->recordAt(1).getString(3).pText()), "shown") << "the owner filled the row's field";
  grid->updateTableArea();
  EXPECT_EQ(owner.shows, 6);
}

// Paging moves the pixels already painted and paints only the uncovered
// rows, so a line down asks for one new cell.
TEST_F(Painting, AScrollPaintsOnlyTheUncoveredRow) {
  createPeople(40);
  Vue view = peopleView();
  Table* grid = displayGrid(view);
  owner.shows = 0;
  scroll(grid, SB_LINEDOWN);
  h.pumpPending();
  EXPECT_GE(owner.shows, 1);
  EXPECT_LE(owner.shows, 2) << "the bottom row, and at most the row the strip boundary cuts";
}
