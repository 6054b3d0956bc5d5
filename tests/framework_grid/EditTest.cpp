/*
 * Drives an editing grid by typed values, keys and clicks and checks what reaches the stored rows.
 * The row being edited is shown in a strip of controls, and a change stays there until the user
 * leaves the row. Then the owner is offered the save, the view writes it if the owner did not take
 * it, and a refusal is reported in a box that asks Retry or Cancel. Answers to boxes are queued
 * with answerBox before the key or click that opens them. A second view on the same rows plays the
 * other user.
 */
#include <string>
#include <vector>

#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "tests/framework_grid/GridFixture.h"

namespace {

// GoogleTest builds a new fixture for each test, so the owner's counters and answers start afresh
// every time.
class Editing : public GridTest {
 protected:
  // A null window gives an empty text, so a missing control fails a comparison instead of crashing
  // the test.
  static std::string text(Window* w) { return w ? w->getWindowText().pText() : ""; }
  // Types into a strip control the way the user does: it takes the focus
  // with the new text, then the key goes to the focused system window.
  static void typeInto(Field* column, const char* value) {
    column->pWin->setWindowText(value);
    // The focus must be moved here because press sends its key to whatever window has the system
    // focus.
    column->pWin->setFocus();
  }
  static void press(int vk) { kvo::test::GuiHarness::key(GetFocus(), vk); }
  void clickCell(Table* grid, int column, int row) {
    // The click lands two pixels inside the cell's top left corner, clear of its edge.
    const Rect cell = grid->rowAndCol2Rect(column, row);
    kvo::test::GuiHarness::click(grid->hWnd, Point(cell.x + 2, cell.y + 2));
    h.pumpPending();
  }
  GridOwner owner;
};

}  // namespace

TEST_F(Editing, AChangedRowIsWrittenThroughTheViewWhenTheUserMovesOn) {
  createPeople(5);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  ASSERT_EQ(grid->editRow, 0);
  // Keys go up while names go down: with five people row 0 is key 1 with N0005, and row 1 is key 2
  // with N0004.
  EXPECT_EQ(text(nameColumn->pWin), "N0005") << "the strip shows the edited row";
  EXPECT_EQ(text(keyColumn->pWin), key(1));

  typeInto(nameColumn, "Anna");
  press(VK_DOWN);
  EXPECT_EQ(nameOf(key(1)), "Anna");
  EXPECT_EQ(owner.saves, 1) << "the owner was offered the save first";
  EXPECT_EQ(grid->editRow, 1);
  EXPECT_EQ(text(nameColumn->pWin), "N0004");
  EXPECT_EQ(grid->recordAt(0).getString(1), "Anna") << "the written record stands in the row";

  // This leaves row 1 untouched, so the save count must stay at 1 from the row before.
  press(VK_DOWN);
  EXPECT_EQ(owner.saves, 1) << "an unchanged row is not written";
  EXPECT_EQ(grid->editRow, 2);
  press(VK_UP);
  press(VK_UP);
  EXPECT_EQ(grid->editRow, 0);
  EXPECT_EQ(text(nameColumn->pWin), "Anna");
}

TEST_F(Editing, AClickOnAnotherRowSavesFirstAndFocusesTheClickedColumn) {
  createPeople(5);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  typeInto(nameColumn, "Ben");
  // Column 0 is the delete column, so column 1 is the key. Rows count from 0 and keys from 1,
  // which makes row 3 the record with key 4.
  clickCell(grid, 1, 3);
  EXPECT_EQ(nameOf(key(1)), "Ben");
  EXPECT_EQ(grid->editRow, 3);
  EXPECT_EQ(text(keyColumn->pWin), key(4));
  EXPECT_EQ(Qel::pWinFocus, keyColumn->pWin);
}

TEST_F(Editing, TheWalkToTheLastRecordLeavesABlankRowForANewRecord) {
  createPeople(25);
  Vue view = peopleView(0, Link::linkAutoKey);
  Table* grid = makeEditGrid(view, 220, &owner);
  const int rows = grid->rows;
  // The view must be longer than the grid, so that reaching the last record needs scrolling and
  // the blank row has to be made room for.
  ASSERT_GE(rows, 5);
  ASSERT_LT(rows, 25);
  grid->doTableMove(Table::kMoveLastEdit);
  EXPECT_EQ(grid->recordAt(grid->editRow).getString(0).pText(), key(25));
  ASSERT_LT(grid->editRow + 1, rows);
  EXPECT_TRUE(grid->recordAt(grid->editRow + 1).isBlank()) << "a blank row stays visible below";

  const int newRowsBefore = owner.newRows;
  // The key column gets the focus so that the Down has a strip control to go to.
  keyColumn->pWin->setFocus();
  press(VK_DOWN);
  EXPECT_TRUE(grid->getRecord().isBlank()) << "the blank row is edited";
  EXPECT_EQ(owner.newRows, newRowsBefore + 1) << "the owner is told a new row starts";
  EXPECT_EQ(Qel::pWinFocus, keyColumn->pWin) << "the first enabled column takes the focus";
  // The row number is kept because the Up further down moves editRow away from the new record.
  const int row = grid->editRow;
  press(VK_DOWN);
  EXPECT_EQ(grid->editRow, row) << "Down from the blank row stays";

  // Only the name is typed. The key is left blank and is supplied when Up leaves the row and the
  // record is added, taking 25 rows to 26.
  typeInto(nameColumn, "Newcomer");
  press(VK_UP);
  EXPECT_EQ(peopleRows(), 26) << "the new row was added with a new key";
  const std::string added = grid->recordAt(row).getString(0).pText();
  EXPECT_FALSE(added.empty());
  EXPECT_EQ(nameOf(added), "Newcomer");
}

TEST_F(Editing, WithoutAnOwnersConsentTheStripIsDisabledAndDeletesBeep) {
  createPeople(5);
  Vue view = peopleView();
  // Without an owner nobody answers yes to editing, so the strip controls are disabled and a click
  // in the delete column must not even open the question.
  Table* grid = makeEditGrid(view, 220, nullptr);
  grid->updateWindow(nullptr, 0, 0);
  EXPECT_FALSE(keyColumn->pWin->isWindowEnabled());
  EXPECT_FALSE(nameColumn->pWin->isWindowEnabled());
  clickCell(grid, 0, 1);
  EXPECT_TRUE(boxTitles.empty()) << "no question";
  EXPECT_EQ(peopleRows(), 5);
}

TEST_F(Editing, AColumnOutsideTheEditPermissionKeepsItsState) {
  createPeople(5);
  Vue view = peopleView();
  // The owner refuses editing, which disables the name; the key column is exempt through its flag
  // and stays enabled. Once the owner agrees, the next updateWindow enables the name again.
  owner.editable = 0;
  Table* grid = makeEditGrid(view, 220, &owner);
  keyColumn->style |= Field::flagNoPermission;
  grid->updateWindow(nullptr, 0, 0);
  EXPECT_TRUE(keyColumn->pWin->isWindowEnabled());
  EXPECT_FALSE(nameColumn->pWin->isWindowEnabled());
  owner.editable = 1;
  grid->updateWindow(nullptr, 0, 0);
  EXPECT_TRUE(nameColumn->pWin->isWindowEnabled());
}

TEST_F(Editing, AnOwnerThatTakesTheSaveDecidesWhetherTheRowStays) {
  createPeople(5);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  // An owner that takes the save replaces the grid's own write. Its result then only decides about
  // moving: 0 stays on the row, 1 goes on.
  owner.takeSave = 1;
  owner.saveResult = 0;
  typeInto(nameColumn, "Cleo");
  press(VK_DOWN);
  EXPECT_EQ(grid->editRow, 0) << "result 0 keeps the row";
  EXPECT_EQ(text(nameColumn->pWin), "Cleo") << "with the user's value";
  owner.saveResult = 1;
  press(VK_DOWN);
  EXPECT_EQ(grid->editRow, 1) << "result 1 goes on";
  // The stored name is still the old one even after the grid moved on, since writing was left to
  // the owner.
  EXPECT_EQ(nameOf(key(1)), "N0005") << "the grid wrote nothing either time";
}

TEST_F(Editing, AMissingRequiredValueAsksRetryThatStaysOrCancelThatDropsTheChange) {
  createPeople(5);
  Vue view = peopleView(Link::linkRequired);
  Table* grid = makeEditGrid(view, 220, &owner);
  typeInto(nameColumn, "");
  // The box is modal and opens inside the key press, so its answer has to be waiting beforehand.
  answerBox(Message::kCommandRetry);
  press(VK_DOWN);
  ASSERT_EQ(boxTitles, std::vector<std::string>{"Required field not entered"});
  EXPECT_EQ(grid->editRow, 0);
  EXPECT_EQ(Qel::pWinFocus, nameColumn->pWin) << "Retry goes back to the field";

  answerBox(Message::kCommandCancel);
  // Retry left the empty name in the strip, so this Down tries the same write and is refused a
  // second time.
  press(VK_DOWN);
  EXPECT_EQ(boxTitles.size(), 2u);
  EXPECT_EQ(grid->editRow, 1) << "Cancel moves on";
  EXPECT_EQ(nameOf(key(1)), "N0005");
  // Cancel also puts the stored name back into the row, not just into the edit strip.
  EXPECT_EQ(grid->recordAt(0).getString(1), "N0005") << "the row shows what is stored";
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

// Every refusal the grid reports asks Retry or Cancel, except a refusal its
// owner has already told the user about, which stays on the field.
TEST_F(Editing, EachRefusedWriteIsReportedWithItsQuestion) {
  createPeople(3);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  struct Case {
    VueCode code;
    const char* title;
  };
  const Case cases[] = {{vcRequired, "Required field not entered"},
                        {vcUnique, "Record or Field Value Exists"},
                        {vcRelated, "Code does not exists"},
                        {vcInvalid, "Invalid field"},
                        {vcNotWritten, "Problem Detected"}};
  for (const Case& c : cases) {
    // Each code is reported twice, once per answer. Retry must return 0, which keeps the row, and
    // Cancel 1, which lets the grid go on.
    for (int retry : {1, 0}) {
      boxTitles.clear();
      answerBox(retry ? Message::kCommandRetry : Message::kCommandCancel);
      Record row = grid->getRecord();
      EXPECT_EQ(grid->doSaveRecordReport(row, c.code, 1), retry ? 0 : 1) << c.title << " retry " << retry;
      EXPECT_EQ(boxTitles, std::vector<std::string>{c.title});
    }
  }
  boxTitles.clear();
  Record row = grid->getRecord();
  // No answer is queued for this code because no box may open. It returns 0 like a Retry and puts
  // the focus on the column of field 1, the name.
  EXPECT_EQ(grid->doSaveRecordReport(row, vcFocusOnly, 1), 0);
  EXPECT_TRUE(boxTitles.empty());
  EXPECT_EQ(Qel::pWinFocus, nameColumn->pWin);
}

// Retry after a refused row puts the focus on the column of the field that
// failed, from wherever it was.
TEST_F(Editing, RetryPutsTheFocusOnTheFailingColumn) {
  createPeople(3);
  Vue view = peopleView(Link::linkRequired);
  Table* grid = makeEditGrid(view, 220, &owner);
  keyColumn->pWin->setFocus();
  // The text is emptied without moving the focus, which stays on the key. Finding it on the name
  // afterwards is therefore the work of Retry.
  nameColumn->pWin->setWindowText("");
  answerBox(Message::kCommandRetry);
  press(VK_DOWN);
  EXPECT_EQ(boxTitles, std::vector<std::string>{"Required field not entered"}) << "the view refused the empty name";
  EXPECT_EQ(grid->editRow, 0);
  EXPECT_EQ(Qel::pWinFocus, nameColumn->pWin);

  // Columns by their record field: 0 the key, 1 the name.
  Field* const byField[] = {keyColumn, nameColumn};
  // Each case starts on the column that did not fail, so the focus has to move. For example,
  // vcInvalid on field 0 starts on the name and must end on the key.
  const struct {
    VueCode code;
    int field;
    int start;
  } cases[] = {{vcInvalid, 0, 1}, {vcUnique, 1, 0}, {vcFocusOnly, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    byField[c.start]->pWin->setFocus();
    ASSERT_EQ(Qel::pWinFocus, byField[c.start]->pWin);
    // vcFocusOnly opens no box, and an answer queued for it would be left over and fail the last
    // check.
    if (c.code != vcFocusOnly) answerBox(Message::kCommandRetry);
    Record row = grid->getRecord();
    EXPECT_EQ(grid->doSaveRecordReport(row, c.code, c.field), 0);
    EXPECT_EQ(Qel::pWinFocus, byField[c.field]->pWin);
  }
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

// The row behind the grid went away, so the write cannot complete: Retry
// writes again, Cancel gives the change up; nothing is written either way.
TEST_F(Editing, AWriteThatDidNotCompleteIsRetriedAndNeverPassesForSaved) {
  createPeople(5);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  {
    Vue other = peopleView();
    // The loaded record is that of row 0, so the other view deletes the very row the grid is
    // editing.
    Record gone = grid->getRecordLoaded();
    int deleted = 0;
    other.del(gone, 0, deleted);
    ASSERT_EQ(deleted, 1);
  }
  typeInto(nameColumn, "Dora");
  // One key press uses both answers: the first write fails, Retry writes again and fails again,
  // and Cancel ends it.
  answerBox(Message::kCommandRetry);
  answerBox(Message::kCommandCancel);
  press(VK_DOWN);
  EXPECT_EQ(boxTitles, (std::vector<std::string>{"Problem Detected", "Problem Detected"}));
  EXPECT_EQ(nameOf(key(1)), "(none)");
  // Five rows less the deleted one: the retried write must not bring the record back as a new row.
  EXPECT_EQ(peopleRows(), 4);
  EXPECT_EQ(grid->editRow, 1) << "Cancel gave the row up and moved on";
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

TEST_F(Editing, AnAmountColumnSavesTheAmountNotTheTypedText) {
  createPeople(3);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner, 0x800000UL);
  grid->updateWindow(nullptr, 0, 0);
  typeInto(nameColumn, "12.5");
  press(VK_DOWN);
  String amount;
  // The amount is held in hundredths, so the typed 12.5 is 1250. The stored name must be the text
  // of that amount, not "12.5".
  amount.decimal(1250);
  EXPECT_EQ(nameOf(key(1)), amount.pText());
}

TEST_F(Editing, TheDeleteColumnAsksAndDeletesThenShowsTheViewFromItsStart) {
  createPeople(10);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  const int rows = grid->rows;
  answerBox(Message::kCommandCancel);
  // A click in column 0 asks for the delete. Row 2 holds key 3, and as Cancel leaves it there the
  // same click is repeated for Ok.
  clickCell(grid, 0, 2);
  EXPECT_EQ(boxTitles, std::vector<std::string>{"Delete Record"});
  EXPECT_EQ(owner.deleteAsks, 1);
  EXPECT_EQ(peopleRows(), 10) << "Cancel deletes nothing";

  answerBox(Message::kCommandOk);
  clickCell(grid, 0, 2);
  EXPECT_EQ(nameOf(key(3)), "(none)");
  std::vector<std::string> expected;
  for (int k : {1, 2, 4, 5, 6, 7, 8, 9, 10}) expected.push_back(key(k));
  // Nine keys remain, and the list is cut to as many as the grid has rows, because shown gives
  // only what is visible.
  expected.resize(static_cast<size_t>(rows));
  EXPECT_EQ(shown(grid), expected);
  EXPECT_EQ(grid->editRow, 0);

  owner.takeDelete = 1;
  clickCell(grid, 0, 1);
  // The two titles are the questions answered above with Cancel and Ok; the third click adds none
  // and leaves the nine rows alone.
  EXPECT_EQ(boxTitles.size(), 2u) << "an owner that takes the delete is not asked about";
  EXPECT_EQ(peopleRows(), 9);
}

// Another workstation deleted the row first: the delete finds nothing to
// delete, says so and offers to retry; no other row goes instead.
TEST_F(Editing, ADeleteThatFindsTheRowGoneDeletesNothingElse) {
  createPeople(6);
  Vue view = peopleView();
  Table* grid = makeEditGrid(view, 220, &owner);
  {
    Vue other = peopleView();
    // Row 2 of the grid is key 3. The grid still shows it after the other view has deleted it.
    Record gone = grid->recordAt(2);
    int deleted = 0;
    other.del(gone, 0, deleted);
    ASSERT_EQ(deleted, 1);
  }
  // A single click uses all three answers: Ok to the question, Retry after the first failure,
  // Cancel after the second.
  answerBox(Message::kCommandOk);
  answerBox(Message::kCommandRetry);
  answerBox(Message::kCommandCancel);
  clickCell(grid, 0, 2);
  EXPECT_EQ(boxTitles, (std::vector<std::string>{"Delete Record", "Problem Detected", "Problem Detected"}));
  EXPECT_EQ(peopleRows(), 5);
  // The neighbours are checked by key, since a delete that went by position would have taken the
  // row that moved up.
  for (int k : {1, 2, 4, 5, 6}) EXPECT_NE(nameOf(key(k)), "(none)") << key(k);
}

// A strip control of a lookup column asks the grid's owners for a lookup,
// and the grid tells which kind of lookup the control's column wants.
TEST_F(Editing, ALookUpColumnAsksForALookUpAndDescribesIt) {
  createPeople(3);
  Vue view = peopleView();
  struct Asked : Object {
    void lookUp(Event&) { ++count; }
    int count = 0;
  } asked;
  // The columns are made by hand because the name needs a lookup kind. The delete column comes
  // first, as in the other tests.
  makeColumn("", Table::kKindDelete, 0, 16);
  keyColumn = makeColumn("Key", Field::kindTextAlt, 0, 80, ctEdit);
  nameColumn = makeColumn("Name", Field::kindTextAlt | 0x05000000UL | Field::flagAutoLookUp, 1, 120, ctEdit);
  Table* grid = makeEditGrid(view, 220, &owner);
  grid->insertCallBack(CallBack(&Asked::lookUp, &asked, evDoLookUp));
  // Each of the three events must lead to one request, whether it comes from the mouse or from a
  // key.
  for (CallBackEvent ev : {evLButtonDoubleClick, evRButtonDown, evAutoLookUp}) {
    Event e(0, 0, 0);
    nameColumn->pWin->doCallBack(ev, e);
  }
  EXPECT_EQ(asked.count, 3);
  Event e(0, 0, 0);
  keyColumn->pWin->doCallBack(evLButtonDoubleClick, e);
  EXPECT_EQ(asked.count, 3) << "a column without a lookup kind asks nothing";

  Window* control = nameColumn->pWin;
  long kind = 0;
  int table = -1, relate = -1;
  // The control passed in selects the column. Only the lookup kind comes back, without the text
  // kind and the auto lookup flag that were set along with it.
  grid->getLookUpInfo(control, kind, table, relate);
  EXPECT_EQ(static_cast<unsigned long>(kind), 0x05000000UL);
  // The table is that of the name's record field, and the relating field is looked up from that
  // table. Starting both at -1 shows that the call filled them in.
  EXPECT_EQ(table, view.getDataBaseOfFieldNum(1));
  EXPECT_EQ(relate, view.getRelateFieldNumOfDataBase(table));
}
