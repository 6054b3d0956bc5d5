/*
 * Checks what a Table grid paints, first by counting how often a display column asks its GridOwner
 * for text, then by comparing a picture of the window with expected text and bitmaps. Each fixture
 * builds the grid from column definitions, attaches the owner, then shows the window and pumps
 * messages before returning it. Painting during that set-up also asks the owner, so a counting
 * test has to zero owner.shows before its own step.
 */
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/data/DataBase.h"
#include "framework/ui/Edit.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_grid/GridData.h"
#include "tests/framework_grid/GridFixture.h"
#include "tests/harness/Picture.h"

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
  // The count is read straight after the call with no pump between, so updateTableArea has to
  // finish painting before it returns. Three records times one display column gives 3; the second
  // call gives 6 because the texts are asked for again, not kept.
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
  // Zero would mean the uncovered row got no text, while a repaint of the whole page would ask
  // once per visible row.
  EXPECT_GE(owner.shows, 1);
  EXPECT_LE(owner.shows, 2) << "the bottom row, and at most the row the strip boundary cuts";
}

namespace {

// A table with a column of each kind the grid paints.
class PaintingKinds : public GridTest {
 public:
  // One record as a test states it. The time is seconds plus 1000000 written as text, or empty for
  // no time. The amount is text too, so its right alignment comes from the column's style.
  struct Row {
    const char* key;
    int day, month, year;
    const char* time;
    const char* phone;
    int active;
    int visits;
    const char* amount;
  };

  // Must run before kindsGrid, which opens the path set here. It returns void because gtest's
  // fatal assertions need a void function.
  void createKinds(std::initializer_list<Row> rows) {
    kindsPath = folder + "\\KINDS";
    // A field's place in this list is its number in the set calls below, in the link list of
    // kindsGrid and in the third argument of makeColumn, so a reordering must be made in all of
    // them.
    const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0},   {"BORN", 'D', 8, 0},   {"AT", 'C', 8, 0},
                                       {"PHONE", 'C', 10, 0}, {"ACTIVE", 'L', 1, 0}, {"VISITS", 'N', 5, 0},
                                       {"AMOUNT", 'C', 10, 0}};
    const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}};
    ASSERT_EQ(xbase::createTable(kindsPath.c_str(), fields, tags), 0);
    String path(kindsPath.c_str());
    std::unique_ptr<DataBase> table(DataBase::open(path));
    ASSERT_NE(table, nullptr);
    for (const Row& r : rows) {
      table->goEof();
      ASSERT_EQ(table->appendStart(), 1);
      String key(r.key), time(r.time), phone(r.phone), amount(r.amount);
      Date born;
      born.setDayMonthYear(r.day, r.month, r.year);
      table->setString(key, 0);
      table->setLong(born.dayNumber, 1);
      table->setString(time, 2);
      table->setString(phone, 3);
      table->setLong(r.active, 4);
      table->setLong(r.visits, 5);
      table->setString(amount, 6);
      table->append();
      table->unlock();
    }
    table->flushTable();
    DataBase::flush();
  }

 protected:
  // The leading delete column shifts the numbering: grid column c shows field c - 1, so column 7
  // is the amount in field 6, while columns 0 and 8 hold bitmaps.
  Table* kindsGrid(unsigned long style) {
    Vue view = griddata::tableView(kindsPath, {Link::linkCharacter, Link::linkDate, Link::linkCharacter,
                                               Link::linkCharacter, Link::linkLogical, Link::linkNumeric,
                                               Link::linkCharacter});
    makeColumn("", Table::kKindDelete, 0, 16);
    makeColumn("Key", Field::kindTextAlt, 0, 50);
    makeColumn("Born", Field::kindDate, 1, 70);
    makeColumn("At", Field::kindTime, 2, 60);
    makeColumn("Phone", Field::kindText, 3, 100);
    makeColumn("Active", Field::kindCheck, 4, 40);
    makeColumn("Visits", Field::kindLong, 5, 40);
    Field* amount = makeColumn("Amount", Field::kindTextAlt, 6, 70);
    amount->attr.style = static_cast<long>(Edit::kRightAligned);
    makeColumn("", Table::kKindDecorate, 0, 20);
    Attr attr(h.applic(), Rect(10, 10, 560, 150), String(), 0, static_cast<long>(style));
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

  // The texts a row's cells show, by column.
  static std::vector<std::string> texts(const Row& r) {
    Date born;
    born.setDayMonthYear(r.day, r.month, r.year);
    std::string time;
    // 1032400 - 1000000 leaves 32400 seconds, which is 9 o'clock. An empty time skips the
    // subtraction, because atol would give 0 and the result would be negative.
    if (*r.time) time = Time(std::atol(r.time) - 1000000).string().pText();
    // The index is the grid column, so the empty strings at both ends keep the places of the
    // bitmap columns.
    return {"",
            r.key,
            born.string().pText(),
            time,
            Edit::phoneNo(String(r.phone), 1).pText(),
            r.active ? "Yes" : "No",
            std::to_string(r.visits),
            r.amount,
            ""};
  }

  std::string kindsPath;
  GridOwner owner;
};

constexpr PaintingKinds::Row kAnn = {"K1", 15, 3, 1990, "1032400", "6135550123", 1, 12, "125.50"};
constexpr PaintingKinds::Row kBob = {"K2", 2, 11, 1985, "", "4165550199", 0, 0, "7.00"};

}  // namespace

// Each cell is painted by its column's kind: dates, stored times (one
// million plus the seconds; empty shows nothing), telephone numbers,
// Yes/No, numbers, amounts against the right edge and the bitmaps; a
// selected row in the selection colours, its bitmap cells without them.
TEST_F(PaintingKinds, EachCellIsPaintedByItsKind) {
  createKinds({kAnn, kBob});
  owner.editable = 0;
  Table* grid = kindsGrid(Table::kFramed | Table::kTopTitles | Table::kWholeRow);
  ASSERT_EQ(grid->recordAt(1).getString(0), "K2");
  // rowAndCol2Rect takes the column first, then the row.
  const Rect second = grid->rowAndCol2Rect(1, 1);
  SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.x + 2, second.y + 2));
  SendMessageA(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(second.x + 2, second.y + 2));
  h.pumpPending();
  const kvo::test::Picture shown = kvo::test::Picture::of(grid->hWnd);
  // The expected text must use the same font as the grid: its own if it has one, otherwise the
  // default.
  HFONT font = grid->fontWindow.handle() ? grid->fontWindow.handle() : Qel::pFontDefault->handle();
  HDC screen = GetDC(nullptr);
  HDC measure = CreateCompatibleDC(screen);
  HGDIOBJ oldFont = SelectObject(measure, font);
  // The selection background is held as a brush, so its colour is read back through a LOGBRUSH.
  LOGBRUSH select{};
  GetObject(grid->brushSelect.handle(), sizeof select, &select);

  const Row rows[] = {kAnn, kBob};
  for (int row = 0; row < 2; ++row) {
    const bool selected = row == 1;
    const COLORREF ink = selected ? grid->colorTextSelect : grid->colorText;
    const COLORREF back = selected ? select.lbColor : grid->colorBkgd;
    const std::vector<std::string> want = texts(rows[row]);
    for (int c = 1; c <= 7; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << c << " \"" << want[c] << "\"");
      const Rect cell = grid->rowAndCol2Rect(c, row);
      // Only column 3 of kBob comes here. With no text to compare, the cell must hold no pixel in
      // the ink colour.
      if (want[c].empty()) {
        EXPECT_EQ(shown.count(cell, ink), 0) << "an empty stored time shows nothing";
        continue;
      }
      int x = cell.x;
      if (c == 7) {
        SIZE extent{};
        GetTextExtentPoint32A(measure, want[c].c_str(), static_cast<int>(want[c].size()), &extent);
        // 70 is the Amount column's width from kindsGrid, and 8 pixels are left free at its right.
        // A text 40 pixels wide would start at 70 - 40 - 8 = 22 from the cell's left edge.
        x += 70 - extent.cx - 8;
        EXPECT_GT(x, cell.x) << "an amount stands against the right edge";
      }
      EXPECT_EQ(shown.differences(x, cell.y, want[c].c_str(), font, ink, back), "");
    }
    for (const auto& [c, bitmap] : {std::pair{0, Qel::pBitMapDeleteItem}, std::pair{8, Qel::pBitMapDecorate}}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " bitmap column " << c);
      const Rect cell = grid->rowAndCol2Rect(c, row);
      EXPECT_EQ(shown.differencesFromBitmap(cell.x, cell.y, bitmap->handle(), cell.width, cell.height), "")
          << "bitmaps keep their own colours, selected or not";
    }
  }
  // The font belongs to the grid or to Qel, so it is only taken out of the DC before the DC is
  // deleted, and is not deleted here.
  SelectObject(measure, oldFont);
  DeleteDC(measure);
  ReleaseDC(nullptr, screen);
}

// The row being edited shows only its bitmap cells: its other cells are
// the editing strip's controls, painted by them.
TEST_F(PaintingKinds, TheEditedRowPaintsOnlyItsBitmaps) {
  createKinds({kAnn, kBob});
  Table* grid = kindsGrid(Table::kFramed | Table::kTopTitles | Table::kWholeRow | Table::kEditMode);
  ASSERT_EQ(grid->editRow, 0);
  ASSERT_NE(grid->editStrip, nullptr);
  // The strip's controls are taken away, so that what the grid itself
  // paints under them shows.
  grid->editStrip->showWindow(0);
  const kvo::test::Picture shown = kvo::test::Picture::of(grid->hWnd);
  HFONT font = grid->fontWindow.handle() ? grid->fontWindow.handle() : Qel::pFontDefault->handle();
  const Rect deleteCell = grid->rowAndCol2Rect(0, 0);
  EXPECT_EQ(shown.differencesFromBitmap(deleteCell.x, deleteCell.y, Qel::pBitMapDeleteItem->handle(),
                                        deleteCell.width, deleteCell.height),
            "");
  // kAnn fills all seven columns, so a cell painted by the grid would leave pixels in the text
  // colour.
  for (int c = 1; c <= 7; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(shown.count(grid->rowAndCol2Rect(c, 0), grid->colorText), 0) << "the edited row's cell is not painted";
  }
  // Row 1 serves as the control: it shows that the picture does hold painted text, so the zero
  // counts above mean something.
  const Rect other = grid->rowAndCol2Rect(1, 1);
  EXPECT_EQ(shown.differences(other.x, other.y, "K2", font, grid->colorText, grid->colorBkgd), "")
      << "the other rows are painted";
}
