#include <cstdlib>

#include "framework/core/Qel.h"
#include "framework/ui/Table.h"
#include "tests/framework_form/FormFixture.h"

// A patient document as the program builds one: the record form over the
// patient table with the data document's buttons plus Add, and the grid of
// all patients below the fields. Everything goes through the buttons.
TEST_F(FormTest, DocumentAddsChangesFindsAndDeletesThroughItsButtons) {
  Dialog* form = newForm(Dialog::kDataDocument | Dialog::kAdd, true);
  WindowGuard guard(form);
  ASSERT_NE(form->pWinAdd, nullptr);

  click(form->pWinAdd);
  EXPECT_EQ(doc->raised[evDoAdd], 1);
  EXPECT_EQ(Qel::pWinFocus, doc->pWinKey) << "after Add the first field has the focus, not the Add button";
  type(doc->pWinName, "Ann");
  type(doc->pWinCity, "Ottawa");
  click(form->pWinSave);
  EXPECT_EQ(text(doc->pWinKey), "100");
  click(form->pWinAdd);
  EXPECT_EQ(text(doc->pWinKey), "");
  type(doc->pWinName, "Bob");
  type(doc->pWinCity, "Perth");
  click(form->pWinSave);
  EXPECT_EQ(text(doc->pWinKey), "101");
  EXPECT_EQ(data.rows(), 2);

  click(form->pWinFirst);
  EXPECT_EQ(text(doc->pWinName), "Ann");
  type(doc->pWinCity, "Kingston");
  click(form->pWinSave);
  click(form->pWinNext);
  EXPECT_EQ(text(doc->pWinName), "Bob") << "the saved record asks nothing before the move";
  EXPECT_TRUE(boxTitles.empty());

  type(doc->pWinKey, "100");
  click(form->pWinFind);
  EXPECT_EQ(doc->raised[evDoFind], 1);
  EXPECT_EQ(text(doc->pWinName), "Ann");
  EXPECT_EQ(text(doc->pWinCity), "Kingston") << "the change reached the table";

  auto* grid = static_cast<Table*>(doc->pWinGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(form->pTable, grid);
  h.pumpUntil([&] { return grid->rows >= 2 && grid->recordAt(1).getString(0) == "101"; });
  EXPECT_EQ(grid->recordAt(0).getString(2), "Kingston") << "the grid below shows the saved change";

  answerBox(Message::kCommandOk);
  click(form->pWinDelete);
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive()) << "the deleted record's form closes";
  EXPECT_EQ(boxTitles, std::vector<std::string>{"Delete Record"});
  EXPECT_EQ(data.nameOf("100"), "(none)");
  EXPECT_EQ(data.nameOf("101"), "Bob");
}

// Not run by default: keeps the document on screen for a screenshot
// (shots/shot.sh), KVO_FORM_SHOW_MS milliseconds long (5000 unless set).
TEST_F(FormTest, DISABLED_DocumentOnScreen) {
  data.add("Ann Archer", "Ottawa");
  data.add("Bob Brown", "Perth");
  data.add("Cy Chan", "Sudbury");
  data.add("Dee Dupont", "Kingston");
  SetWindowTextA(h.applicWindow(), "KVO record form");
  MoveWindow(h.applicWindow(), 20, 20, 530, 450, TRUE);
  Dialog* form = newForm(Dialog::kDataDocument | Dialog::kAdd | Dialog::kEditedPanel, true);
  click(form->pWinFirst);
  click(form->pWinNext);
  type(doc->pWinCity, "Perth (changed)");
  // Closing the frame from outside asks about the change: No lets it go.
  answerBox(Message::kCommandNo);
  const char* ms = std::getenv("KVO_FORM_SHOW_MS");
  const DWORD wait = ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
  h.pumpUntil([] { return false; }, wait);
}
