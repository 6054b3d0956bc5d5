/*
 * Runs the demo practice inside the real main frame and opens the claim with the Add Billing menu
 * command instead of building the document directly. One test picks a super code from the modal
 * list with mouse and key messages and then checks the claim's grid and keyboard input; the other
 * reads the frame's menu. Both need a doctor logged on before the command is sent.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Frame.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

namespace cs = col::service;

// The demo practice inside the program's own frame.
DocumentHarness::Options inProgram() {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

// Copies the first doctor row into the frame's log-on data. Returns false when the application
// object is no MainFrame; an empty doctor table makes at(0) throw.
bool logOnFirstDoctor(DocumentHarness& d) {
  auto* frame = dynamic_cast<MainFrame*>(*Qel::pApplic());
  if (!frame) return false;
  frame->logOn.doctorRecord = d.rows(tbl::kDoctor).at(0);
  return true;
}

// "S.C's" on a new claim inside the program's own frame, with its own F9
// dispatcher: the super code's two items are added once and the claim goes
// on taking keys.
TEST(SuperCodeInProgram, APickedSuperCodeAddsItsItemsAndTheClaimStaysUsable) {
  DocumentHarness d(inProgram());
  ASSERT_TRUE(logOnFirstDoctor(d));
  const std::string super = d.addRow(tbl::kSupercod, {{col::supercod::kCode, "SC1"}, {col::supercod::kDesc, "VISIT"}});
  for (const char* fee : {"A001", "A008"}) {
    // The items of a super code are service rows that carry its key in the claim key column.
    d.addRow(tbl::kService, {{cs::kClaimkey, super}, {cs::kFeecode, fee}, {cs::kSuffix, "A"}, {cs::kUnits, "1"},
                             {cs::kPercent, "0"}});
  }
  GuiHarness::command(d.gui().applicWindow(), cmd::kAddBilling);
  d.gui().pumpPending();
  auto* claim = dynamic_cast<ClaimDoc*>(activeDocument());
  ASSERT_NE(claim, nullptr);
  int lists = 0;
  // The handler is set before the click because the list is modal. It captures the counter by
  // reference, so the counter has to outlive it.
  d.gui().answerModal([&lists](Window* w) {
    ++lists;
    auto* grid = static_cast<Table*>(static_cast<LookUp*>(w)->pTable);
    const Rect cell = grid->rowAndCol2Rect(1, 0);
    // The click lands two pixels inside the cell of row 1, column 0, in the grid's client
    // coordinates.
    SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
    SendMessageA(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
    // Return is posted, not sent, so it waits in the queue until the handler has returned and the
    // message loop takes it.
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
  });
  d.click(claim->superCodeButton);
  EXPECT_TRUE(d.gui().pumpUntil([&] { return lists == 1 && claim->gridItems().size() >= 2; }, 5000))
      << "the items came within the time";
  std::vector<Record> items = claim->gridItems();
  std::vector<std::string> codes;
  for (Record& item : items) {
    // Rows without a fee code are left out, and the counts below must be exactly 1, so an item
    // added twice fails too.
    const std::string code = DocumentHarness::str(item, itemrec::kFeeCode);
    if (!code.empty()) codes.push_back(code);
  }
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "A001"), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "A008"), 1);
  ASSERT_EQ(documentOfType(ClaimDoc::kTypeId), claim) << "the claim stays open";
  claim->feeCell->setFocus();
  GuiHarness::type(claim->feeCell->hWnd, "A00");
  d.gui().pumpPending();
  // A result of 0 means the text begins with the typed letters; anything after them is accepted.
  EXPECT_EQ(std::string(claim->feeCell->getWindowText().pText()).find("A00"), 0u) << "and takes keys";
}


// The claim window is listed in the frame's Window menu by its title.
TEST(SuperCodeInProgram, TheWindowMenuListsTheClaimByItsTitle) {
  DocumentHarness d(inProgram());
  ASSERT_TRUE(logOnFirstDoctor(d));
  GuiHarness::command(d.gui().applicWindow(), cmd::kAddBilling);
  d.gui().pumpPending();
  auto* claim = dynamic_cast<ClaimDoc*>(activeDocument());
  ASSERT_NE(claim, nullptr);
  char text[256] = {};
  GetMenuStringA(GetMenu(d.gui().applicWindow()), Frame::kFirstChild, text, sizeof text, MF_BYCOMMAND);
  const std::string title = claim->pDialog()->getWindowText().pText();
  // An empty title would be found in any menu text, so the check below would prove nothing.
  ASSERT_FALSE(title.empty());
  EXPECT_NE(std::string(text).find(title), std::string::npos) << "the menu says \"" << text << "\"";
}

}  // namespace
