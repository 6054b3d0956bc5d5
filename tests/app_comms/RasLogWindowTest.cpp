/*
 * Stores two log rows through the harness, opens the log document through the frame and checks
 * what the window shows. The test finds the window by its document type, and a helper reads the
 * row keys back from its grid. Messages are pumped after each opening, before the window is looked
 * up.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/comms/RasLogWindow.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Returns the keys from the top row down, so a caller can compare order as well as content;
// pending messages are handled before the grid is read.
std::vector<std::string> shownKeys(DocumentHarness& d, RasLogWindow* w) {
  d.gui().pumpPending();
  auto* grid = static_cast<Table*>(w->gridTable);
  std::vector<std::string> keys;
  for (int row = 0; row < grid->rows; ++row) {
    Record& rec = grid->recordAt(row);
    // The first blank record ends the list, so a key below a gap would be left out.
    if (rec.isBlank()) break;
    keys.push_back(rec.getString(col::raslog::kKey).pText());
  }
  return keys;
}

}  // namespace

// The log opens from the frame's opener, lists the newest row first and
// offers only Cancel; a second opening brings the same window forward.
TEST(RasLogWindow, ListsTheRowsNewestFirstForReadingOnly) {
  DocumentHarness d;
  namespace rc = col::raslog;
  const std::string first = d.addRow(tbl::kRaslog, {{rc::kDate, "20240315"},
                                                    {rc::kStart, "1032400"},
                                                    {rc::kDescr, "Session"},
                                                    {rc::kStatus, "Completed"},
                                                    {rc::kSeconds, "95"}});
  // Both rows carry the same date, so the date alone cannot order them; this start is 10 higher,
  // 1032410 against 1032400.
  const std::string second = d.addRow(tbl::kRaslog, {{rc::kDate, "20240315"},
                                                     {rc::kStart, "1032410"},
                                                     {rc::kDescr, "Snd: MOH"},
                                                     {rc::kFile, "H1234567.001"},
                                                     {rc::kSize, "2048"},
                                                     {rc::kStatus, "Failed"}});
  Record none;
  DocumentFrame::get().openDocument(doc::kRasLog, none);
  d.gui().pumpPending();
  auto* w = dynamic_cast<RasLogWindow*>(documentOfType(doc::kRasLog));
  // The cast gives null for a missing document or one of another class, and the test stops before
  // using it.
  ASSERT_NE(w, nullptr);
  char caption[100] = {};
  GetWindowTextA(w->pDialog()->hWnd, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "RAS Communication Log");
  EXPECT_EQ(shownKeys(d, w), (std::vector<std::string>{second, first}));
  EXPECT_NE(DocumentHarness::button(w, Dialog::kCancel), nullptr);
  for (unsigned long button : {Dialog::kOk, Dialog::kSave, Dialog::kDelete, Dialog::kAdd, Dialog::kFind}) {
    EXPECT_EQ(DocumentHarness::button(w, button), nullptr) << button;
  }
  DocumentFrame::get().openDocument(doc::kRasLog, none);
  d.gui().pumpPending();
  EXPECT_EQ(documentOfType(doc::kRasLog), w);
  d.press(w, Dialog::kCancel);
  // One Cancel leaves no document of this type, so the second opening added none.
  EXPECT_EQ(documentOfType(doc::kRasLog), nullptr);
}
