/*
 * Runs menu commands through the program's own main frame on the demo practice and checks which
 * document becomes active and what the message boxes say. The fixture starts the frame and logs on
 * a doctor who has Ministry rows, so that the lists have something to show. Commands go to the
 * application window, as they would from the menu, and must reach the active document from there.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/claims/ClaimsListWindow.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/ministry/MohBatchWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::GuiHarness;

namespace {

// Inside the program's own frame on the demo practice, with the doctor who
// has the most Ministry rows logged on.
class InProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DocumentHarness::Options o;
    o.demo = true;
    // Asks the harness for the real main frame; the cast to MainFrame below fails without it.
    o.mainFrame = true;
    d = std::make_unique<DocumentHarness>(o);
    frame = dynamic_cast<MainFrame*>(*Qel::pApplic());
    ASSERT_NE(frame, nullptr);
    std::map<std::string, int> rowsOf;
    for (Record& row : d->rows(tbl::kMoney)) ++rowsOf[DocumentHarness::str(row, col::money::kDoctor)];
    ASSERT_FALSE(rowsOf.empty()) << "the demo practice has Ministry rows";
    std::string best;
    for (const auto& [key, n] : rowsOf) {
      // Takes the first doctor outright and replaces him only for a higher number, so a tie keeps
      // the lower key.
      if (best.empty() || n > rowsOf[best]) best = key;
    }
    for (Record& doctor : d->rows(tbl::kDoctor)) {
      if (DocumentHarness::str(doctor, col::doctor::kKey) == best) frame->logOn.doctorRecord = doctor;
    }
    // Fails when the Ministry rows name a doctor who has no row in the doctor table.
    ASSERT_FALSE(frame->logOn.doctorRecord.isBlank());
  }

  // Lets queued messages run before it returns, so a test can look at the active document right
  // after a command.
  void command(int id) {
    GuiHarness::command(d->gui().applicWindow(), id);
    d->gui().pumpPending();
  }

  std::unique_ptr<DocumentHarness> d;
  MainFrame* frame = nullptr;
};

TEST_F(InProgram, TheListsMenuOpensBothWindowsAndTheirCommandsReachThem) {
  command(cmd::kListBilling);
  auto* list = dynamic_cast<ClaimListWindow*>(activeDocument());
  ASSERT_NE(list, nullptr) << "Lists > Billing opens the claims list";
  // The list has just opened and is not on its batched claims, so the command ends in a message
  // with only OK to answer.
  d->answer(Message::kAnswerOk);
  command(cmd::kArchiveStaleClaims);
  ASSERT_FALSE(d->boxes.empty());
  EXPECT_EQ(d->boxes.back().text, "Position on Batched Claims List") << "the list is not on its batched claims";
  list->setState(ClaimListWindow::stateBatched);
  // No is enough here: the question's text proves that the command reached the list, and nothing
  // in the demo data is archived.
  d->answer(Message::kAnswerNo);
  command(cmd::kArchiveStaleClaims);
  EXPECT_EQ(d->boxes.back().text, "Start archiving stale-dated claims processing");

  command(cmd::kListFinancial);
  auto* batches = dynamic_cast<MohBatchWindow*>(activeDocument());
  ASSERT_NE(batches, nullptr) << "Lists > Financial opens the Ministry batches window";
  Record first = batches->gridVue.goBeg();
  ASSERT_FALSE(first.isBlank()) << "the doctor's batches are listed";
  // Answers the undo question that comes two steps later, once a row is selected; without a row
  // the command would ask for an item instead.
  d->answer(Message::kAnswerNo);
  batches->gridTable->insertSelectRecord(first, -1);
  command(cmd::kUndoBatchRa);
  EXPECT_EQ(d->boxes.back().text, "Start undo batch/RA processing");
  d->answer(Message::kAnswerOk);
  // The batch row selected above is still selected, and that is what this command turns down.
  command(cmd::kPrepareRaDisk);
  EXPECT_EQ(d->boxes.back().text, "Select a RA item") << "a batch row is no remittance run";
  EXPECT_EQ(d->answersLeft(), 0);
}

// Window > Close All closes every document: a new claim and two lists, the
// claim (which holds only its default item) asking to save its changes.
TEST_F(InProgram, CloseAllClosesEveryDocument) {
  command(cmd::kAddBilling);
  ASSERT_NE(activeDocument(), nullptr) << "Add > Billing opens a claim";
  command(cmd::kListBilling);
  command(cmd::kListPatient);
  ASSERT_NE(activeDocument(), nullptr);
  // One No is queued for each of the three documents opened; the test asks only that none is left
  // open.
  d->answer(Message::kAnswerNo);
  d->answer(Message::kAnswerNo);
  d->answer(Message::kAnswerNo);
  command(cmd::kWindowCloseAll);
  d->gui().pumpPending();
  EXPECT_EQ(activeDocument(), nullptr) << "a document is still open";
}

}  // namespace
