/*
 * Drives the claim document through its dialog and checks how its notes are edited, marked, stored
 * and copied into the patient's memo. The tests add rows to the tables, open a document on them,
 * press buttons as a user would, then read the rows back. Pads and message boxes are modal, so
 * their answers are queued before the click or call that opens them. A note travels from the pad
 * to the button's mark, then on save to the claim's row and, for history, to the patient's row.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/reference/LookUpDispatcher.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Message.h"
#include "framework/ui/Note.h"
#include "framework/ui/NotePad.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"
#include "tests/docharness/HarnessLookUpHost.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cp = col::patient;
namespace r = claimrec;

// Adds the note pad and column helpers to the claim fixture. The row readers use at(0), so a key
// with no row throws and fails the test instead of reading past an empty vector.
class ClaimNotesTest : public ClaimFixture {
 protected:
  // The next note pad shows its text (kept in shown) and is left with text.
  void typeInNextPad(const char* text, std::string* shown = nullptr) {
    // The handler runs later, when the pad opens, so both text and shown must still be alive then.
    // It reads the old text before replacing it, and sends Escape to the edit control to leave the
    // pad.
    d.gui().answerModal([text, shown](Window* w) {
      auto* pad = static_cast<NotePad*>(w);
      if (shown) *shown = pad->pWinNote->getWindowText().pText();
      pad->pWinNote->setWindowText(text);
      pad->pWinNote->setFocus();
      kvo::test::GuiHarness::key(pad->pWinNote->hWnd, VK_ESCAPE);
    });
  }
  ClaimDoc* openFirstClaim() {
    ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
    d.press(doc, Dialog::kFirst);
    return doc;
  }
  std::string memoOf(const std::string& patient) {
    return DocumentHarness::str(rowsWhere(tbl::kPatient, cp::kPatkey, patient).at(0), cp::kHistory);
  }
  std::string claimColumn(const std::string& key, int column) {
    return DocumentHarness::str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), column);
  }
};

// A note typed through its button marks the button and is saved with the
// claim; a note left empty leaves the button unmarked.
TEST_F(ClaimNotesTest, ANoteTypedThroughItsButtonIsMarkedAndSaved) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openFirstClaim();
  EXPECT_EQ(doc->note1Button->indicia, 0);
  // The "?" is a marker: finding it replaced by an empty string proves that the pad opened and was
  // empty, not that the handler never ran.
  std::string shown = "?";
  typeInNextPad("Bring the X-rays", &shown);
  d.click(doc->note1Button);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(doc->note1Button->indicia, 1);
  EXPECT_EQ(doc->note2Button->indicia, 0);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(claimColumn(key, cc::kNote1), "Bring the X-rays");
  // Emptying the pad must clear the mark again, so the mark follows the current text and not the
  // fact that the pad was once used.
  typeInNextPad("");
  d.click(doc->note1Button);
  EXPECT_EQ(doc->note1Button->indicia, 0);
}

// The doctor's default text fills a new claim's note without marking its
// button or counting as a change, and is not stored with the claim.
TEST_F(ClaimNotesTest, TheDoctorsDefaultTextFillsANewClaimsNote) {
  d.addRow(tbl::kDefault, {{col::defaults::kLocation, "9801123456"}, {col::defaults::kDesc, "DEFAULT"},
                           {col::defaults::kText, "Seen in the walk-in clinic"}});
  // This row differs from the one above in the last six digits of its location, so the text shown
  // tells whether the right doctor's row was chosen.
  d.addRow(tbl::kDefault, {{col::defaults::kLocation, "9801654321"}, {col::defaults::kDesc, "DEFAULT"},
                           {col::defaults::kText, "Another doctor's text"}});
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByPatient, ClaimDoc::kNoStatus, Record());
  EXPECT_EQ(std::string(doc->note2Edit->getWindowText().pText()), "Seen in the walk-in clinic");
  EXPECT_EQ(doc->note2Button->indicia, 0);
  // A stored claim with an empty second note shows the default as well. The save that follows must
  // leave the column empty, which shows that the default is displayed but not taken as the claim's
  // own note.
  d.press(doc, Dialog::kFirst);
  EXPECT_EQ(std::string(doc->note2Edit->getWindowText().pText()), "Seen in the walk-in clinic");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(claimColumn(key, cc::kNote2), "");
  Record lookUpNode;
  // The call fills the record passed in; its field 0 must equal the location key of the doctor's
  // default row added above.
  doc->lookUpNode(0x33000000L, lookUpNode);
  EXPECT_EQ(std::string(lookUpNode.getString(0).pText()), "9801123456");
}

// A default text picked with F9 on a note button goes into the note the
// button edits, not onto the button.
TEST_F(ClaimNotesTest, ADefaultTextPickedOnANoteButtonFillsItsNote) {
  d.addRow(tbl::kDefault, {{col::defaults::kLocation, "9801123456"}, {col::defaults::kDesc, "DEFAULT"},
                           {col::defaults::kText, "Seen in the walk-in clinic"}});
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openFirstClaim();
  // The default may already fill the note, so it is cleared first; the text found at the end can
  // then come only from the pick.
  doc->note2Edit->setWindowText("");
  const std::string caption = doc->note2Button->getWindowText().pText();
  kvo::test::HarnessLookUpHost host(d);
  // The callback holds a reference to the local host, so it is reset to nullptr below before host
  // goes out of scope.
  d.frame().onLookUp = [&host](Event&) { runLookUp(host); };
  d.gui().answerModal([](Window* w) {
    auto* grid = static_cast<Table*>(static_cast<LookUp*>(w)->pTable);
    // Clicks two pixels inside the cell at row 1, column 0 to select it. OK is posted, not sent,
    // so it is handled from the message queue after this handler has returned.
    const Rect cell = grid->rowAndCol2Rect(1, 0);
    SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
    SendMessageA(grid->hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
    PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(LookUp::kCommandOk, 0), 0);
  });
  doc->note2Button->setFocus();
  Event f9;
  // The qualified name calls DataDocument's own find without virtual dispatch. The focus set just
  // before tells it which control the look-up is for.
  doc->DataDocument::find(f9);
  d.gui().pumpPending();
  d.frame().onLookUp = nullptr;
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0) << "the doctor's texts were offered";
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(std::string(doc->note2Edit->getWindowText().pText()), "Seen in the walk-in clinic");
  EXPECT_EQ(std::string(doc->note2Button->getWindowText().pText()), caption);
}

// Every save of a claim with a history note puts its block on top of the
// patient's memo, replacing the claim's earlier block; a memo at its limit
// loses whole lines of its oldest text.
TEST_F(ClaimNotesTest, TheHistoryMemoGrowsWithEachSaveAndIsCutAtItsLimit) {
  // One line is 41 characters with its line end, so the loop stops at 776 lines or 31816
  // characters, 184 below the 32000 checked at the end.
  std::string older;
  while (older.size() < 31800) older += "An older note of the patient's history.\r\n";
  std::string health = "456789012";
  // Tries each final digit until the check accepts the number. The accepted digit makes the length
  // 10, which ends the loop, so at most one is appended.
  for (char digit = '0'; digit <= '9' && health.size() == 9; ++digit) {
    if (PatientDoc::checkHealthNumber(String((health + digit).c_str()))) health += digit;
  }
  const std::string longHistory =
      d.addRow(tbl::kPatient, {{cp::kSurname, "DOYLE"}, {cp::kFirstname, "DAN"}, {cp::kHcprov, "ON"},
                               {cp::kHealthno, health},
                               {cp::kSex, "M"}, {cp::kBirthdate, "19600101"}, {cp::kHistory, older}});
  const std::string first = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(first, patientA, "A007", "20240310");
  const std::string second = addClaim({drSmith, patientA, "C", "20240311"});
  addItem(second, patientA, "A007", "20240311");
  ClaimDoc* doc = openFirstClaim();
  ASSERT_EQ(shownKey(doc), first);
  typeInNextPad("Referred for an X-ray.");
  d.click(doc->historyButton);
  d.press(doc, Dialog::kSave);
  const std::string number = claimColumn(first, cc::kClaimno);
  // The header is cut off after the word Date, so it identifies the claim's block by claim number
  // whatever date follows.
  const std::string header = " ========== [ Claim # " + number + " : Date ";
  std::string memo = memoOf(patientA);
  EXPECT_EQ(memo.rfind(header, 0), 0u) << memo;
  EXPECT_NE(memo.find("Referred for an X-ray.\r\n\r\n ====="), std::string::npos) << memo;

  typeInNextPad("Referred for an X-ray and a blood test.");
  d.click(doc->historyButton);
  d.press(doc, Dialog::kSave);
  memo = memoOf(patientA);
  // Equal first and last positions mean the header is not repeated; the next check shows that the
  // block left holds the new text.
  EXPECT_EQ(memo.find(header), memo.rfind(header)) << "one block per claim";
  EXPECT_NE(memo.find("and a blood test"), std::string::npos);

  d.press(doc, Dialog::kNext);
  ASSERT_EQ(shownKey(doc), second);
  typeInNextPad("Second visit.");
  d.click(doc->historyButton);
  d.press(doc, Dialog::kSave);
  memo = memoOf(patientA);
  // The second claim's block must start at position 0, while the first claim's block stays further
  // down, because a save replaces the block of its own claim and no other.
  EXPECT_EQ(memo.find(" ========== [ Claim # " + claimColumn(second, cc::kClaimno)), 0u);
  EXPECT_NE(memo.find(header), std::string::npos);

  const std::string third = addClaim({drSmith, longHistory, "C", "20240312"});
  addItem(third, longHistory, "A007", "20240312");
  d.press(doc, Dialog::kLast);
  ASSERT_EQ(shownKey(doc), third);
  typeInNextPad("Long history patient.");
  d.click(doc->historyButton);
  d.press(doc, Dialog::kSave);
  memo = memoOf(longHistory);
  EXPECT_LE(memo.size(), 32000u);
  EXPECT_NE(memo.find("Long history patient."), std::string::npos);
  EXPECT_EQ(memo.substr(memo.size() - 2), "\r\n");
  // The last 41 characters must be one complete old line, so the cut falls between lines and not
  // inside one.
  EXPECT_EQ(memo.substr(memo.size() - 41), "An older note of the patient's history.\r\n");
}

// Deleting a claim takes its block out of the patient's memo.
TEST_F(ClaimNotesTest, ADeletedClaimLeavesTheMemo) {
  // The history is put straight into the claim's row, so the save is what brings it into the memo.
  // The assertion after the save matters: without it, the final check for an empty memo could pass
  // with no block ever written.
  const std::string key = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                 {cc::kStatus, "C"}, {cc::kClaimdate, "20240310"},
                                                 {cc::kClaimno, "00000042"}, {cc::kHistory, "Gone soon."}});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openFirstClaim();
  d.setText(doc, r::kVisitNo, "V1");
  d.press(doc, Dialog::kSave);
  ASSERT_NE(memoOf(patientA).find("Gone soon."), std::string::npos);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  EXPECT_EQ(memoOf(patientA), "");
}

// "Error ..." is open only for a claim named in an error report and shows
// the report's reasons in a note pad; "Manual ..." follows "Manual Review",
// whose check opens the review note at once.
TEST_F(ClaimNotesTest, ErrorShowsTheRejectionReasonsAndManualFollowsItsBox) {
  d.addRow(tbl::kErrcode, {{col::errcode::kCode, "EH1"}, {col::errcode::kDesc, "Service date is invalid"}});
  // This local hides the fixture's open() for the rest of the test, so the document is opened
  // through openFirstClaim().
  const std::string open = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                  {cc::kStatus, "C"}, {cc::kClaimdate, "20240310"},
                                                  {cc::kClaimno, "00000077"}});
  addItem(open, patientA, "A007", "20240310");
  const std::string refused =
      d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientB}, {cc::kStatus, "X"},
                             {cc::kClaimdate, "20240311"}, {cc::kClaimno, "00000078"}, {cc::kEdterror, "1"},
                             {cc::kErrcode1, "EH1"}, {cc::kEdtdate, "20240314"}});
  ClaimDoc* doc = openFirstClaim();
  EXPECT_FALSE(doc->errorButton->isWindowEnabled());
  EXPECT_EQ(doc->errorButton->indicia, 0);
  EXPECT_FALSE(doc->manualButton->isWindowEnabled());
  typeInNextPad("Please review the fee.");
  d.click(doc->manualReviewBox);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_TRUE(doc->manualButton->isWindowEnabled());
  EXPECT_EQ(doc->manualButton->indicia, 1);
  // Clearing the box disables the button, and no pad answer is queued because none should open.
  // The note typed before is dropped at the save below, although the pad had accepted it.
  d.click(doc->manualReviewBox);
  EXPECT_FALSE(doc->manualButton->isWindowEnabled());
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0);

  d.press(doc, Dialog::kSave);
  EXPECT_EQ(claimColumn(open, cc::kManualnote), "") << "no review, no review note";
  d.press(doc, Dialog::kNext);
  ASSERT_EQ(shownKey(doc), refused);
  EXPECT_TRUE(doc->errorButton->isWindowEnabled());
  EXPECT_EQ(doc->errorButton->indicia, 1);
  std::string reasons;
  // A handler of its own is used here because typeInNextPad would overwrite the pad's text; this
  // one reads the reasons and leaves them as they are.
  d.gui().answerModal([&reasons](Window* w) {
    auto* pad = static_cast<NotePad*>(w);
    reasons = pad->pWinNote->getWindowText().pText();
    pad->pWinNote->setFocus();
    kvo::test::GuiHarness::key(pad->pWinNote->hWnd, VK_ESCAPE);
  });
  d.click(doc->errorButton);
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  EXPECT_NE(reasons.find("Claim: 00000078 rejected on M.O.H. processing date"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("Header Error Code: EH1\r\nService date is invalid"), std::string::npos) << reasons;
  // Reading the reasons must leave the claim's status as it was.
  EXPECT_EQ(claimColumn(refused, cc::kStatus), "X");
}

}  // namespace

namespace {

// Default on a note button stores the note as the doctor's default text,
// which the next claim document offers; elsewhere it is refused.
TEST_F(ClaimNotesTest, DefaultStoresTheNoteOfTheFocusedButton) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openFirstClaim();
  doc->manualEdit->setWindowText("Check the fee with the Ministry");
  // The button is disabled while manual review is unchecked, and a disabled window cannot take the
  // keyboard focus that saveDefault goes by, so it is enabled by hand.
  doc->manualButton->enableWindow(1);
  doc->manualButton->setFocus();
  d.answer(Message::kAnswerYes);
  Event e;
  doc->saveDefault(e);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Save Default"});
  std::vector<Record> defaults = d.rows(tbl::kDefault);
  ASSERT_EQ(defaults.size(), 1u);
  // The digits after 98 tell the notes apart: 03 here for the manual note, against 01 for the
  // second note in the tests above. The same 3 is the index into noteDefaults below.
  EXPECT_EQ(DocumentHarness::str(defaults[0], col::defaults::kLocation), "9803123456");
  EXPECT_EQ(DocumentHarness::str(defaults[0], col::defaults::kText), "Check the fee with the Ministry");
  // The claim date is not a note button, so the same call must now be refused with a message box.
  // Titles accumulate, hence the look at the last one.
  doc->claimDate->setFocus();
  d.answer(Message::kAnswerOk);
  doc->saveDefault(e);
  EXPECT_EQ(d.boxTitles().back(), "Unable To Put Default");
  doc->pDialog()->close();
  d.gui().pumpPending();
  // The stored text is checked in a newly opened document, after the first one has been closed and
  // its pending messages handled.
  ClaimDoc* next = open(claimwalk::kByPatient, ClaimDoc::kNoStatus, Record());
  EXPECT_EQ(std::string(next->noteDefaults[3].pText()), "Check the fee with the Ministry");
}

}  // namespace
