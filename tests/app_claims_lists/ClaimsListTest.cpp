/*
 * Drives the claims list window over a small set of claims and compares its title, grid, count
 * box, report number and batch button with what each state and payer selection should give.
 * ClaimsList seeds the claims. A test opens the window, sets the state and payer, and reads the
 * grid and count through helpers that first let queued messages run. Tests that batch or archive
 * queue the answers to the message boxes before they trigger the action, then read the tables back
 * to see what was written. StaleClaims adds older batched claims on top of the same seed.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/claims/ClaimsListWindow.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "framework/data/CodeBase.h"
#include "framework/core/Iter.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "tests/app_accounts/LockHolder.h"
#include "tests/app_claims_lists/ClaimsFixture.h"

using kvo::test::DocumentHarness;
using Keys = std::vector<std::string>;

namespace {

// The id under which the window accepts a choice from the insurer pick list. A choice that arrives
// under another id, such as the 0x52000000 used further down, leaves the list unchanged.
constexpr long kInsurerLookUp = 0x51000000L;

// The doctor's claims in every status and of every kind of payer, and one
// of another doctor.
class ClaimsList : public ClaimsFixture {
 protected:
  // The letter of a key is the claim's status, except for Z1, and the expected lists below rely on
  // that. The five completed claims are spread over the payers: C1 Ministry, C2 and C5 private, C3
  // insurer, C4 workplace board. A claim added here changes the expected keys and counts of
  // several tests.
  void SetUp() override {
    ClaimsFixture::SetUp();
    claim("C1", kDoctor, kMinistry, "C", "20240301");
    claim("C2", kDoctor, kPrivate, "C", "20240302");
    claim("C3", kDoctor, kInsurer, "C", "20240303");
    claim("C4", kDoctor, kWorkplace, "C", "20240304");
    claim("C5", kDoctor, kPrivate, "C", "20240305");
    claim("I1", kDoctor, kMinistry, "I", "20240301");
    claim("X1", kDoctor, kMinistry, "X", "20240301");
    claim("R1", kDoctor, kMinistry, "R", "20240301");
    claim("T1", kDoctor, kMinistry, "T", "20240301");
    claim("T2", kDoctor, kPrivate, "T", "20240302");
    claim("O1", kDoctor, kMinistry, "O", "20240301");
    claim("E1", kDoctor, kMinistry, "E", "20240301");
    claim("A1", kDoctor, kMinistry, "A", "20240301");
    // Has the same status, payer and date as C1 and differs only in its doctor, so it turns up in
    // the completed lists as soon as the filter on the doctor fails.
    claim("Z1", kOtherDoctor, kMinistry, "C", "20240301");
  }

  ClaimListWindow* openList() {
    Record blank;
    return d.open<ClaimListWindow>(blank, 0);
  }

  // The claims the grid shows, sorted by key.
  Keys shown(ClaimListWindow* w) {
    // Queued messages run first, so the rows read below are those that follow the last change of
    // state or payer.
    d.gui().pumpPending();
    auto* grid = static_cast<Table*>(w->gridTable);
    Keys keys;
    // Reads only the rows the grid has on screen and stops at the first blank one. A list longer
    // than the grid would be cut short here, so the seeded lists have to stay small; the longest
    // has five claims.
    for (int row = 0; row < grid->rows; ++row) {
      Record& rec = grid->recordAt(row);
      if (rec.isBlank()) break;
      keys.push_back(rec.getString(0).pText());
    }
    // Sorting lets the expected keys be written in key order, whatever order the grid uses.
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  // Returns the text of the count box, not a number, because the archived state leaves the box
  // empty and that must differ from "0".
  std::string count(ClaimListWindow* w) {
    d.gui().pumpPending();
    return std::string(w->countEdit->getWindowText().pText());
  }

  // Finds a payer button by its position among the children of the payer group, so the payer
  // constants must follow the order of the buttons. Counting starts at 0: payer 2 gives the third
  // child. Returns null when the group has fewer children.
  static Window* radio(ClaimListWindow* w, int payer) {
    IterList iter;
    iter.pContainer = &w->payerGroup->childList();
    iter.init(1);
    int i = 0;
    while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
      if (i++ == payer) return child;
    }
    return nullptr;
  }

  // Clicks the payer's button and, for the insured selection, also plays the part of the user who
  // picks an insurer. Without that choice the insured list stays empty.
  void choosePayer(ClaimListWindow* w, int payer) {
    // An insured selection that is already in place is left as it is, with no second click.
    if (payer == ClaimListWindow::payerInsured && w->payerIndex == payer) return;
    d.click(radio(w, payer));
    // The pick is made only while no insurer is set, so one chosen earlier in the same window is
    // kept.
    if (payer != ClaimListWindow::payerInsured || w->insurerKey.length() != 0) return;
    Record chosen;
    chosen.setString(String(kInsurer), col::insuranc::kKey);
    chosen.setString(String("SUN LIFE"), col::insuranc::kName);
    chosen.setString(String("SUN"), col::insuranc::kCode);
    w->acceptLookUp(kInsurerLookUp, chosen);
  }
};

TEST_F(ClaimsList, EveryStateAndPayerListsTheDoctorsClaimsAndCountsThem) {
  ClaimListWindow* w = openList();
  ASSERT_TRUE(w->gridTable && w->payerGroup && w->countEdit && w->batchButton);
  EXPECT_EQ(w->payerIndex, ClaimListWindow::payerMinistry) << "a new list starts on HCP/WCB/RMB";
  // The title follows the state and the report number follows the payer alone: the Ministry gives
  // 20210 for completed, rejected, corrected, reconciled and archived claims alike. The last row
  // covers a selection without claims, which must count "0" and not leave the box empty.
  const struct {
    int state;
    int payer;
    const char* title;
    Keys keys;
    const char* count;
    int docuNumber;
  } cases[] = {
      {0, ClaimListWindow::payerMinistry, "Completed Claims", {"C1"}, "1", 20210},
      {0, ClaimListWindow::payerAll, "Completed Claims", {"C1", "C2", "C3", "C4", "C5"}, "5", 20200},
      {0, ClaimListWindow::payerPrivate, "Completed Claims", {"C2", "C5"}, "2", 20220},
      {0, ClaimListWindow::payerInsured, "Completed Claims", {"C3"}, "1", 20240},
      {1, ClaimListWindow::payerAll, "Incompleted Claims", {"I1"}, "1", 20200},
      {2, ClaimListWindow::payerAll, "Error Claims", {"X1"}, "1", 20200},
      {3, ClaimListWindow::payerMinistry, "Rejected Claims", {"R1"}, "1", 20210},
      {4, ClaimListWindow::payerAll, "Batched Claims", {"T1", "T2"}, "2", 20200},
      {4, ClaimListWindow::payerPrivate, "Batched Claims", {"T2"}, "1", 20220},
      {5, ClaimListWindow::payerMinistry, "Corrected Claims", {"O1"}, "1", 20210},
      {6, ClaimListWindow::payerMinistry, "Reconciled Claims", {"E1"}, "1", 20210},
      {7, ClaimListWindow::payerMinistry, "Archived Claims", {"A1"}, "", 20210},
      {5, ClaimListWindow::payerPrivate, "Corrected Claims", {}, "0", 20220},
  };
  // One window serves all the cases, so each also checks that nothing of the previous state or
  // payer remains.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " payer " + std::to_string(c.payer));
    w->setState(c.state);
    choosePayer(w, c.payer);
    EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()), c.title);
    EXPECT_EQ(shown(w), c.keys);
    EXPECT_EQ(count(w), c.count) << "archived claims are never counted";
    EXPECT_EQ(w->docuNumber(), c.docuNumber);
    // Batching is offered only for completed claims of the private or the insured selection. With
    // all payers selected the button stays disabled, although C2 and C5 are in that list too.
    const bool batchable = c.state == 0 && (c.payer == ClaimListWindow::payerPrivate ||
                                            c.payer == ClaimListWindow::payerInsured);
    EXPECT_EQ(w->batchButton->isWindowEnabled() != 0, batchable);
  }
}

// A claim row marked deleted with its keys kept, as another xBase tool or
// an older version leaves one, stands among the live rows of the status
// index: the list and its count walk past it.
TEST_F(ClaimsList, AListWalksPastARowMarkedDeletedWithItsKeysKept) {
  // Works on the table directly through the database engine, since d4delete only sets the deletion
  // mark and leaves the index keys in place, which is the condition under test.
  EngineTable* t = CodeBase::d4open(d.tablePath(tbl::kClaim).c_str());
  ASSERT_NE(t, nullptr);
  CodeBase::d4tagSelect(t, CodeBase::d4tag(t, "CLAIMKEY"));
  // The key is padded with blanks to ten characters. The seek also makes C3 the current record,
  // the one that the lock and the delete below act on, so it has to succeed first.
  ASSERT_EQ(CodeBase::d4seek(t, "C3        "), 0);
  ASSERT_EQ(CodeBase::d4lock(t, CodeBase::d4recNo(t)), 0);
  CodeBase::d4delete(t);
  // The mark is flushed while the record is still locked, and the table is closed before the
  // window opens its list.
  CodeBase::d4flush(t);
  CodeBase::d4unlock(t);
  CodeBase::d4close(t);
  ClaimListWindow* w = openList();
  w->setState(0);
  choosePayer(w, ClaimListWindow::payerAll);
  // Five completed claims less C3 leaves four, and the count must skip the marked row just as the
  // grid does.
  EXPECT_EQ(shown(w), (Keys{"C1", "C2", "C4", "C5"}));
  EXPECT_EQ(count(w), "4");
}

TEST_F(ClaimsList, InsuredAsksForTheInsurerAndTheWorkplaceBoardHasItsOwnReport) {
  ClaimListWindow* w = openList();
  // Clicks the button directly because choosePayer would supply an insurer at once, and the state
  // without one could not be seen.
  d.click(radio(w, ClaimListWindow::payerInsured));
  EXPECT_EQ(d.frame().lookUps, 1) << "no insurer chosen yet: the pick list opens at once";
  EXPECT_EQ(shown(w), Keys{});
  Record board;
  board.setString(String(kWorkplace), col::insuranc::kKey);
  board.setString(String("WORKPLACE"), col::insuranc::kName);
  board.setString(String("WSIB"), col::insuranc::kCode);
  // The same record is offered twice, first under a foreign id and then under the right one, so
  // the id alone explains the different outcome.
  w->acceptLookUp(0x52000000L, board);
  EXPECT_EQ(shown(w), Keys{}) << "another pick list's choice is ignored";
  w->acceptLookUp(kInsurerLookUp, board);
  EXPECT_EQ(shown(w), Keys{"C4"});
  // The workplace board is chosen through the insured selection but has its own report number; the
  // ordinary insurer in the table of cases above gives 20240.
  EXPECT_EQ(w->docuNumber(), 20230);
  EXPECT_EQ(std::string(w->insurerCodeEdit->getWindowText().pText()), "WSIB");
}

TEST_F(ClaimsList, EnterOpensTheHighlightedClaim) {
  ClaimListWindow* w = openList();
  ASSERT_EQ(shown(w), Keys{"C1"});
  // No claim document may be open yet, or the one found after Enter would prove nothing.
  EXPECT_EQ(documentOfType(1023), nullptr);
  auto* grid = static_cast<Table*>(w->gridTable);
  const Rect row = grid->rowAndCol2Rect(-1, 0);
  // Aims at half the row's height, so the click lands inside the row and not on its border.
  d.gui().click(grid->hwnd(), Point(row.x + 40, row.y + row.height / 2));
  d.gui().pumpPending();
  // Confirms that the click highlighted C1 before the key is sent, since Enter acts on the
  // highlighted row.
  ASSERT_EQ(std::string(grid->getRecord().getString(0).pText()), "C1");
  d.key(VK_RETURN);
  d.gui().pumpPending();
  FormWindow* claimDoc = documentOfType(1023);
  ASSERT_NE(claimDoc, nullptr) << "Enter opens the claim";
  EXPECT_EQ(std::string(claimDoc->getRecord().getString(0).pText()), "C1");
}

TEST_F(ClaimsList, EnterShowsTheClaimInTheClaimDocumentAlreadyOpen) {
  Record blank;
  // The claim document is opened before the list, so that Enter finds one to reuse.
  d.frame().openDocument(doc::kClaim, blank, 1, -1, 0);
  FormWindow* claimDoc = documentOfType(1023);
  ASSERT_NE(claimDoc, nullptr);
  ClaimListWindow* w = openList();
  ASSERT_EQ(shown(w), Keys{"C1"});
  auto* grid = static_cast<Table*>(w->gridTable);
  const Rect row = grid->rowAndCol2Rect(-1, 0);
  d.gui().click(grid->hwnd(), Point(row.x + 40, row.y + row.height / 2));
  d.gui().pumpPending();
  d.key(VK_RETURN);
  d.gui().pumpPending();
  EXPECT_TRUE(d.boxes.empty()) << (d.boxes.empty() ? "" : d.boxes.front().text);
  // Compares window pointers: a second claim document in place of the first would fail here even
  // if it showed the right claim.
  ASSERT_EQ(documentOfType(1023), claimDoc) << "the open claim document is reused";
  EXPECT_EQ(activeDocument(), claimDoc);
  EXPECT_EQ(std::string(claimDoc->getRecord().getString(0).pText()), "C1");
  EXPECT_EQ(std::string(claimDoc->pDialog()->getWindowText().pText()), "Patient Claim (By Status & Payer) - Completed");
  // The six are C1 to C5 and Z1, because keysWhere looks at the whole table and not only at this
  // doctor's claims.
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "C").size(), 6u) << "nothing was written";
}

TEST_F(ClaimsList, BatchMovesEveryListedCompletedPrivateClaimToBatched) {
  ClaimListWindow* w = openList();
  choosePayer(w, ClaimListWindow::payerPrivate);
  ASSERT_EQ(shown(w), (Keys{"C2", "C5"}));
  // The answer is queued before the click, as the question comes up while the click is being
  // handled.
  d.answer(Message::kAnswerNo);
  d.click(w->batchButton);
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "T"), (Keys{"T1", "T2"})) << "No changes nothing";

  d.answer(Message::kAnswerYes);
  d.click(w->batchButton);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(d.boxTitles().back(), "Batch Completed Claims");
  EXPECT_EQ(shown(w), Keys{});
  EXPECT_EQ(count(w), "0");
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "T"), (Keys{"C2", "C5", "T1", "T2"}));
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "C"), (Keys{"C1", "C3", "C4", "Z1"}))
      << "other payers' and doctors' completed claims stay";
  // The payer is still private, so the Ministry's T1 is missing here although it is batched in the
  // table.
  w->setState(ClaimListWindow::stateBatched);
  EXPECT_EQ(shown(w), (Keys{"C2", "C5", "T2"}));
}

TEST_F(ClaimsList, ABatchStopsAtAClaimItCannotWriteAndSaysHowManyWereDone) {
  // Makes three completed private claims, with C5 between C2 and C6 by both key and date, so a
  // claim is left on either side of the locked one.
  claim("C6", kDoctor, kPrivate, "C", "20240306");
  ClaimListWindow* w = openList();
  choosePayer(w, ClaimListWindow::payerPrivate);
  std::string folder = d.dataDirectory();
  // The data directory ends in a backslash, which is taken off for LockHolder.
  folder.pop_back();
  LockHolder other(folder, d.tablePath(tbl::kClaim), "C5");
  ASSERT_TRUE(other.isHolding());
  // Yes starts the batch and OK dismisses the message that reports where it stopped.
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  d.click(w->batchButton);
  other.release();
  EXPECT_EQ(cell(tbl::kClaim, "C5", col::claim::kStatus), "C") << "the locked claim was not written";
  // The expected number is taken from the table and not fixed, so the test does not depend on the
  // order in which the claims are written. If only C2 was written before C5 stopped the batch, the
  // text must contain "Claims batched: 1".
  int batched = 0;
  for (const char* key : {"C2", "C6"}) batched += cell(tbl::kClaim, key, col::claim::kStatus) == "T" ? 1 : 0;
  ASSERT_FALSE(d.boxes.empty());
  const std::string& said = d.boxes.back().text;
  EXPECT_EQ(d.boxes.back().title, "Batch Completed Claims");
  EXPECT_NE(said.find("Claims batched: " + std::to_string(batched)), std::string::npos) << said;
}

// Batched claims of 180 and 181 days before today (15 March 2024).
class StaleClaims : public ClaimsList {
 protected:
  // From 17 September 2023 to 15 March 2024 is 13+31+30+31+31+29+15 = 180 days, so T3 lies exactly
  // on the limit and T4, a day older, is past it. T5 and T6 are far older and differ in payer and
  // doctor. The items under T3 and T4 show whether archiving reaches the services of the right
  // claim.
  void SetUp() override {
    ClaimsList::SetUp();
    claim("T3", kDoctor, kMinistry, "T", "20230917", "40.00");
    claim("T4", kDoctor, kMinistry, "T", "20230916", "42.50");
    claim("T5", kDoctor, kPrivate, "T", "20230101", "10.00");
    claim("T6", kOtherDoctor, kMinistry, "T", "20230101", "10.00");
    d.addRow(tbl::kService, {{col::service::kItemkey, "S41"}, {col::service::kClaimkey, "T4"}});
    d.addRow(tbl::kService, {{col::service::kItemkey, "S42"}, {col::service::kClaimkey, "T4"}});
    d.addRow(tbl::kService, {{col::service::kItemkey, "S31"}, {col::service::kClaimkey, "T3"}});
  }
};

TEST_F(StaleClaims, ArchivesTheDoctorsBatchedClaimsOlderThan180DaysOfEveryPayer) {
  ClaimListWindow* w = openList();
  // The archive command works only from the batched list; in another state it answers with a
  // message instead.
  w->setState(ClaimListWindow::stateBatched);
  d.answer(Message::kAnswerYes);
  d.answer(Message::kAnswerOk);
  w->archiveStaleClaims();
  EXPECT_EQ(d.boxTitles(), (std::vector<std::string>{"Archive Stale-dated Claims", "Archive Stale-dated Claims"}));
  EXPECT_EQ(d.boxes.back().text, "Archive stale-dataed claims done");
  // The window is on its Ministry selection, yet the private T5 is archived too: the selection
  // permits the command but does not narrow it.
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "A"), (Keys{"A1", "T4", "T5"}))
      << "exactly 180 days stays; another doctor's claims stay";
  EXPECT_EQ(cell(tbl::kClaim, "T3", col::claim::kStatus), "T");
  // The claim's whole amount of 42.50 becomes its adjustment, and the statement row, whose key is
  // "S" followed by the claim's key, must receive the same figure.
  EXPECT_EQ(cell(tbl::kClaim, "T4", col::claim::kAdjust), "42.50");
  EXPECT_EQ(cell(tbl::kPayxclai, "ST4", col::payxclai::kAdjust), "42.50");
  EXPECT_EQ(cell(tbl::kClaim, "T3", col::claim::kAdjust), "0.00");
  EXPECT_EQ(cell(tbl::kService, "S41", col::service::kRflag), "R");
  EXPECT_EQ(cell(tbl::kService, "S42", col::service::kRflag), "R");
  EXPECT_EQ(cell(tbl::kService, "S31", col::service::kRflag), "");
}

TEST_F(StaleClaims, OnlyTheMinistrySelectionArchivesAndNoChangesNothing) {
  ClaimListWindow* w = openList();
  w->setState(ClaimListWindow::stateBatched);
  for (int payer : {ClaimListWindow::payerAll, ClaimListWindow::payerPrivate, ClaimListWindow::payerInsured}) {
    choosePayer(w, payer);
    // Cleared in each round, so that a size of 1 means one box for this payer.
    d.boxes.clear();
    d.answer(Message::kAnswerOk);
    w->archiveStaleClaims();
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].text, "Select HCP/WCB/RMB Claims");
  }
  choosePayer(w, ClaimListWindow::payerMinistry);
  d.answer(Message::kAnswerNo);
  w->archiveStaleClaims();
  // An empty queue proves that the question was really asked and answered No, and that the list
  // did not stay unchanged for some other reason.
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "A"), Keys{"A1"});
}

TEST_F(ClaimsList, CorrectBatchedClaimsCorrectsOnlyThePatientsBatchedMinistryClaims) {
  // Starts at 1 so that the check for 0 shows the call sets it, even when the patient has no
  // claims.
  int failed = 1;
  EXPECT_EQ(correctBatchedClaims(String("NOBODY"), failed), 0);
  EXPECT_EQ(failed, 0);
  // The return value is the number of claims corrected: T1 alone, as T2 is private. O1 was
  // corrected from the start.
  EXPECT_EQ(correctBatchedClaims(String(patient.c_str()), failed), 1);
  EXPECT_EQ(keysWhere(tbl::kClaim, col::claim::kStatus, "O"), (Keys{"O1", "T1"}));
  EXPECT_EQ(cell(tbl::kClaim, "T2", col::claim::kStatus), "T") << "a private batched claim stays";
}

}  // namespace
