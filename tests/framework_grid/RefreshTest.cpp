/*
 * Tests how a grid reacts when told that a record was added, changed or deleted. Where a test
 * needs a real change, it writes through a separate view, then calls tell, which hands the action
 * straight to the grid. A relevant action only sets idleCallBack; the re-read happens in
 * pumpPending, so new rows can be seen only after the pump.
 */
#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "tests/framework_grid/GridFixture.h"

namespace {

class Refreshing : public GridTest {
 protected:
  // Another window's write: the row of key gets a new name.
  void rename(const std::string& k, const char* name) {
    Vue other = peopleView();
    String probe(k.c_str());
    int found = 0;
    Record r = other.seek(probe, found);
    ASSERT_EQ(found, 1);
    r.setString(String(name), 1);
    String none;
    other.write(r, none);
    ASSERT_EQ(other.writeCode(), vcOk);
  }
  // Takes the record from the grid's own row, so it must be called while that row still shows the
  // person to delete.
  void deletePerson(Table* grid, int row) {
    Vue other = peopleView();
    Record gone = grid->recordAt(row);
    int deleted = 0;
    other.del(gone, 0, deleted);
    ASSERT_EQ(deleted, 1);
  }
  static void tell(Table* grid, const std::string& k, RecordActionType type, int table) {
    String text(k.c_str());
    grid->recordAction(text, type, table);
  }
};

}  // namespace

// K0000 sorts before K0001, so with 10 rows the page goes from K0001..K0010 to K0000..K0009.
TEST_F(Refreshing, ARecordAddedBeforeTheTopRowBecomesTheTopRow) {
  createPeople(30);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  appendPerson("K0000", "First");
  tell(grid, "K0000", raAdded, view.dataBaseId());
  EXPECT_NE(grid->idleCallBack, nullptr) << "the re-read waits for idle time";
  EXPECT_EQ(shown(grid), keys(1, rows, rows)) << "nothing is read at once";
  h.pumpPending();
  EXPECT_EQ(grid->idleCallBack, nullptr);
  std::vector<std::string> expected = keys(0, rows, rows);
  EXPECT_EQ(shown(grid), expected);
}

TEST_F(Refreshing, ADeletedVisibleRowIsReadAgainAway) {
  createPeople(30);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int rows = grid->rows;
  deletePerson(grid, 1);
  tell(grid, key(2), raDeleted, view.dataBaseId());
  h.pumpPending();
  std::vector<std::string> expected{key(1)};
  // K0002 is gone, so the list jumps from K0001 to K0003 and one more record fills the bottom row.
  for (int k = 3; static_cast<int>(expected.size()) < rows; ++k) expected.push_back(key(k));
  EXPECT_EQ(shown(grid), expected);
}

TEST_F(Refreshing, AChangedVisibleRowShowsItsNewValues) {
  createPeople(30);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  rename(key(3), "Renamed");
  tell(grid, key(3), raChanged, view.dataBaseId());
  h.pumpPending();
  EXPECT_EQ(grid->recordAt(2).getString(1), "Renamed");
}

// Actions that concern no visible row, or another table, cost a test and
// start no re-read.
TEST_F(Refreshing, ActionsElsewhereStartNoReRead) {
  createPeople(60);
  Vue view = peopleView();
  Table* grid = makeGrid(view, 220);
  const int other = view.dataBaseId() + 17;
  struct Case {
    std::string key;
    RecordActionType type;
    int table;
  };
  // The cases for the other table name a visible row, and those for this table name a key far
  // below the page, so each case has exactly one reason to be ignored.
  const Case cases[] = {{key(1), raAdded, other},
                        {key(59), raChanged, view.dataBaseId()},
                        {key(59), raDeleted, view.dataBaseId()},
                        {key(1), raDeleted, other}};
  for (const Case& c : cases) {
    tell(grid, c.key, c.type, c.table);
    EXPECT_EQ(grid->idleCallBack, nullptr) << c.key << " type " << c.type;
  }
}

// The re-read of an editing grid reloads a buffered view's buffer, but a
// view that is not buffered stays so: its writes go on reaching the table.
TEST_F(Refreshing, AnEditingGridsReReadLeavesAPlainViewPlain) {
  createPeople(10);
  Vue view = peopleView();
  GridOwner owner;
  Table* grid = makeEditGrid(view, 220, &owner);
  rename(key(2), "Elsewhere");
  tell(grid, key(2), raChanged, view.dataBaseId());
  h.pumpPending();
  EXPECT_EQ(view.body()->isBuffered, 0);
  EXPECT_EQ(grid->recordAt(1).getString(1), "Elsewhere");
  // The edited row is K0001, not the renamed K0002. Moving down commits it; had the re-read
  // switched buffering on, the new name would not have reached the table.
  nameColumn->pWin->setWindowText("Typed");
  nameColumn->pWin->setFocus();
  kvo::test::GuiHarness::key(GetFocus(), VK_DOWN);
  EXPECT_EQ(nameOf(key(1)), "Typed");
}

TEST_F(Refreshing, AnEditingGridWithUncommittedEditsIgnoresRecordActions) {
  createPeople(10);
  Vue view = peopleView();
  GridOwner owner;
  Table* grid = makeEditGrid(view, 220, &owner);
  view.body()->isBuffered = 1;
  view.bufferedLoadRecords(1);
  // The buffer state is set by hand. The same action is told twice and only this flag differs, so
  // it alone decides whether a re-read is scheduled.
  view.body()->isBufferChanged = 1;
  tell(grid, key(1), raAdded, view.dataBaseId());
  EXPECT_EQ(grid->idleCallBack, nullptr);
  view.body()->isBufferChanged = 0;
  tell(grid, key(1), raAdded, view.dataBaseId());
  EXPECT_NE(grid->idleCallBack, nullptr);
  // Lets the waiting re-read run while the view and the owner still exist.
  h.pumpPending();
}
