/*
 * Follows a claim through the form's commands: saving and numbering, copying to other dates,
 * deleting, correcting, making incomplete claims from appointments and repeating an item. The
 * tests put rows straight into the tables, open the document on them and press the dialog's
 * buttons. Answers for message boxes and for the calendar are queued before the press, since one
 * press runs the whole command. What counts is the state of the claim, service, statement and
 * schedule tables afterwards, both where a command succeeds and where it is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace cx = col::payxclai;
namespace r = claimrec;

// Adds the two things these tests need beyond the common fixture: a way to answer the calendar and
// a way to set the site number, which is global and so outlives a single test.
class ClaimSaveTest : public ClaimFixture {
 protected:
  // Empties the site number after each test, or a site set here would turn up in the claim numbers
  // of tests that run later.
  ~ClaimSaveTest() override {
    if (Qel::pSiteNo) *Qel::pSiteNo = String();
  }
  // Picks the dates in the next calendar and presses its OK.
  void pickDates(const std::vector<long>& days) {
    // The handler runs only when the calendar opens, after this method has returned; it therefore
    // holds its own copy of the days, as the caller's list is a temporary. The cast is unchecked,
    // so the next modal window must be a calendar.
    d.gui().answerModal([days](Window* w) {
      auto* calendar = static_cast<Calendar*>(w);
      // Each call adds a day to the choice and does not replace the one before: two days give two
      // copies. An empty list chooses nothing and goes straight to OK.
      for (long day : days) calendar->setWindowLong(day);
      // OK is posted and not sent, so the calendar handles it from its message queue after this
      // handler has finished.
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Calendar::kCommandOk, 0), 0);
    });
  }
  void setSite(const char* site) {
    // The string is made once if nobody has made it yet and is then kept; later calls only assign
    // to it.
    if (!Qel::pSiteNo) Qel::pSiteNo = new String();
    *Qel::pSiteNo = String(site);
  }
  std::string str(Record row, int column) { return DocumentHarness::str(row, column); }
};

// The first claim of a practice is numbered "00000001"; a site number
// takes the second place and the number keeps eight characters.
TEST_F(ClaimSaveTest, SavedClaimsAreNumberedWithAndWithoutSite) {
  // The claims lie on rising dates, so First and then Next meet them in the order of the cases
  // below.
  const std::string first = addClaim({drSmith, patientA, "", "20240310"});
  addItem(first, patientA, "A007", "20240310");
  const std::string second = addClaim({drSmith, patientB, "", "20240311"});
  addItem(second, patientB, "A007", "20240311");
  const std::string third = addClaim({drSmith, patientC, "", "20240312"});
  addItem(third, patientC, "A007", "20240312");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  const struct {
    const char* site;
    const char* number;
  } cases[] = {{"", "00000001"}, {"3", "03000002"}, {"12", "01200003"}};
  // The running number goes on across the sites while the site takes up digits: claim 2 at site
  // "3" is 0, 3, 000002, and claim 3 at site "12" is 0, 12, 00003.
  d.press(doc, Dialog::kFirst);
  for (const auto& c : cases) {
    // The site is set before each save because the number is put together at that moment.
    setSite(c.site);
    d.setText(doc, r::kVisitNo, "V1");
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(DocumentHarness::text(doc, r::kClaimNo), c.number);
    d.press(doc, Dialog::kNext);
  }
  std::vector<std::string> numbers;
  for (Record& row : d.rows(tbl::kClaim, tag::claim::kClaimno)) numbers.push_back(str(row, cc::kClaimno));
  // The rows are read along the claim number's index, which sorts by text, so "01200003" comes
  // before "03000002" although it was given out later.
  EXPECT_EQ(numbers, (std::vector<std::string>{"00000001", "01200003", "03000002"}));
}

// When the counter gives no claim number the save is refused with its
// message and nothing is written; the claim stays in the form.
TEST_F(ClaimSaveTest, AClaimIsNeverSavedWithoutANumber) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  std::vector<Record> counters = d.rows(tbl::kOdometer);
  ASSERT_EQ(counters.size(), 1u);
  // The counter table has a single row, and without it no number can be drawn.
  d.deleteRow(tbl::kOdometer, str(counters[0], 0));
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  d.setText(doc, r::kVisitNo, "V1");
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Claim Number"});
  Record stored = rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0);
  EXPECT_EQ(str(stored, cc::kClaimno), "");
  EXPECT_EQ(str(stored, cc::kVisitno), "") << "nothing written";
  // The typed text is still in the form, so the user can save again without entering it anew.
  EXPECT_EQ(DocumentHarness::text(doc, r::kVisitNo), "V1");
}

// A save completes the claim: status, totals, the Ministry payer, the entry
// date, the items' copies of the claim and the statement item.
TEST_F(ClaimSaveTest, SaveWritesTheClaimItsItemsAndItsStatementItem) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  addItem(key, patientA, "G365", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  d.setText(doc, r::kVisitNo, "V1");
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0);
  std::vector<Record> claims = rowsWhere(tbl::kClaim, cc::kClaimkey, key);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(str(claims[0], cc::kStatus), "C");
  // This is the total of both items, and the statement item below must carry the same amount.
  EXPECT_EQ(str(claims[0], cc::kAmount), "     67.40");
  EXPECT_EQ(str(claims[0], cc::kPayer), "0000000000");
  // The entry date is the day of the save by the test's clock, 15 March, and not the claim's date,
  // 10 March.
  EXPECT_EQ(claims[0].getLong(cc::kEntrydate), DocumentHarness::day(2024, 3, 15));
  std::vector<Record> items = rowsWhere(tbl::kService, cs::kClaimkey, key);
  ASSERT_EQ(items.size(), 2u);
  for (Record& item : items) {
    EXPECT_EQ(str(item, cs::kDoctor), drSmith);
    EXPECT_EQ(item.getLong(cs::kEntrydate), DocumentHarness::day(2024, 3, 15));
  }
  // The statement item is found by the claim's key as its source; it shares the statement key with
  // the claim and shows the claim number as its reference.
  std::vector<Record> statement = rowsWhere(tbl::kPayxclai, cx::kSourcekey, key);
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_EQ(str(statement[0], cx::kStmtkey), str(claims[0], cc::kStmtkey));
  EXPECT_EQ(str(statement[0], cx::kRefno), str(claims[0], cc::kClaimno));
  EXPECT_EQ(str(statement[0], cx::kAmount), "     67.40");
  EXPECT_EQ(str(statement[0], cx::kPatkey), patientA);
  EXPECT_EQ(str(statement[0], cx::kDoctor), drSmith);
  EXPECT_EQ(str(statement[0], cx::kProvider), "123456");
}

// A claim whose items lie on two dates is not copied; one whose items share
// a date is copied once to each chosen date, items and all.
TEST_F(ClaimSaveTest, CopyAddsOneClaimPerChosenDate) {
  const std::string twoDates = addClaim({drSmith, patientA, "C", "20240301"});
  addItem(twoDates, patientA, "A007", "20240301");
  addItem(twoDates, patientA, "A008", "20240302");
  const std::string oneDate = addClaim({drSmith, patientB, "C", "20240305"});
  addItem(oneDate, patientB, "A007", "20240305");
  addItem(oneDate, patientB, "G365", "20240305");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  ASSERT_EQ(shownKey(doc), twoDates);
  d.answer(Message::kAnswerOk);
  // No calendar answer is queued here: the refusal has to come before any date is asked for.
  d.press(doc, Dialog::kCopy);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"No copy of multi-date claims"});
  EXPECT_EQ(d.rows(tbl::kClaim).size(), 2u);

  d.press(doc, Dialog::kNext);
  ASSERT_EQ(shownKey(doc), oneDate);
  d.boxes.clear();
  // The calendar and the closing question both belong to the one press of Copy, so both answers
  // must be waiting.
  pickDates({DocumentHarness::day(2024, 3, 6), DocumentHarness::day(2024, 3, 7)});
  d.answer(Message::kAnswerYes);
  d.press(doc, Dialog::kCopy);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Multiple Claim Processing"});
  std::vector<Record> copies = rowsWhere(tbl::kClaim, cc::kPatkey, patientB);
  // The original and two copies; the patient's key finds them all, as no other claim here is his.
  ASSERT_EQ(copies.size(), 3u);
  for (Record& claim : copies) {
    const std::string key = str(claim, cc::kClaimkey);
    std::vector<Record> items = rowsWhere(tbl::kService, cs::kClaimkey, key);
    EXPECT_EQ(items.size(), 2u) << key;
    for (Record& item : items) {
      EXPECT_EQ(item.getLong(cs::kServdate), claim.getLong(cc::kClaimdate)) << "a copy's services are on its day";
    }
    // The original went straight into the table and was never saved through the form, so only the
    // copies are expected to have a statement item.
    if (key != oneDate) {
      EXPECT_EQ(rowsWhere(tbl::kPayxclai, cx::kSourcekey, key).size(), 1u) << key;
    }
  }
  std::vector<long> dates;
  for (Record& claim : copies) dates.push_back(claim.getLong(cc::kClaimdate));
  // Sorting makes the comparison independent of the order in which the claims were stored.
  std::sort(dates.begin(), dates.end());
  EXPECT_EQ(dates, (std::vector<long>{DocumentHarness::day(2024, 3, 5), DocumentHarness::day(2024, 3, 6),
                                      DocumentHarness::day(2024, 3, 7)}));
}

// The calendar is closed with OK but without a day. The command still reports in a box of its
// usual title, which is answered with OK, and the original remains the only claim.
TEST_F(ClaimSaveTest, CopyWithNoDateChosenAddsNothing) {
  const std::string key = addClaim({drSmith, patientB, "C", "20240305"});
  addItem(key, patientB, "A007", "20240305");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  pickDates({});
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kCopy);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Multiple Claim Processing"});
  EXPECT_EQ(d.rows(tbl::kClaim).size(), 1u);
}

// A deleted claim leaves neither items nor a statement item behind.
TEST_F(ClaimSaveTest, DeleteLeavesNothingBehind) {
  const std::string kept = addClaim({drSmith, patientA, "C", "20240301"});
  addItem(kept, patientA, "A007", "20240301");
  const std::string gone = addClaim({drSmith, patientB, "C", "20240305"});
  addItem(gone, patientB, "A007", "20240305");
  addItem(gone, patientB, "G365", "20240305");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kLast);
  d.setText(doc, r::kVisitNo, "V2");
  // The claim is saved first because only a save gives it a statement item; without one, the check
  // that it is gone after the delete would prove nothing.
  d.press(doc, Dialog::kSave);
  ASSERT_EQ(rowsWhere(tbl::kPayxclai, cx::kSourcekey, gone).size(), 1u);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kDelete);
  // A delete that succeeds also closes the form.
  EXPECT_FALSE(d.isOpen(doc));
  EXPECT_TRUE(rowsWhere(tbl::kClaim, cc::kClaimkey, gone).empty());
  EXPECT_TRUE(rowsWhere(tbl::kService, cs::kClaimkey, gone).empty());
  EXPECT_TRUE(rowsWhere(tbl::kPayxclai, cx::kSourcekey, gone).empty());
  // The other claim's item shows that the delete went by the claim's key and took no more than its
  // own items.
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, kept).size(), 1u);
}

// A delete that did not happen (here the row went elsewhere first) keeps
// every item of the claim.
TEST_F(ClaimSaveTest, ItemsStayWhenTheClaimsDeleteFails) {
  const std::string key = addClaim({drSmith, patientB, "C", "20240305"});
  addItem(key, patientB, "A007", "20240305");
  addItem(key, patientB, "G365", "20240305");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  ASSERT_EQ(shownKey(doc), key);
  // A second view of the claim table, apart from the form's own, takes the row away while the form
  // still shows it.
  Vue claims;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, cc::kClaimkey, 0, 0));
  claims.setLinks(links);
  List paths(1);
  paths.insert(new String(d.tablePath(tbl::kClaim).c_str()));
  claims.setDataBases(paths);
  // The search goes along the index set here, so it has to be the claim key's before seek is
  // called with a key.
  claims.body()->indexNumber = tag::claim::kClaimkey;
  String probe(key.c_str());
  int found = 0;
  Record row = claims.seek(probe, found);
  // Without a found row there would be nothing to delete, and the test would no longer be about a
  // failed delete.
  ASSERT_TRUE(found);
  claims.del(row, 0);
  // Two boxes are expected in this order: OK confirms the delete, and Cancel answers the message
  // that it failed.
  d.answer(Message::kAnswerOk);
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kDelete);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_TRUE(d.isOpen(doc));
  // Both items are still there, which holds only if items are removed after the claim's own delete
  // has succeeded.
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, key).size(), 2u);
}

// A claim that names a hospital, referring doctor or doctor the tables do
// not hold is not written.
TEST_F(ClaimSaveTest, RelatedRowsMustExist) {
  const struct {
    int column;
    const char* title;
  } cases[] = {{cc::kHospkey, "Required field not entered"},
               {cc::kReferkey, "Related record not exists"},
               {cc::kDoctor, "Required field not entered"}};
  for (const auto& c : cases) {
    // The row is built by hand so that one column can hold a key that no table has. That column
    // stands last, as for the doctor's case it has to take the place of drSmith. The claim is
    // marked as in hospital only in the hospital's case.
    const std::string key = d.addRow(tbl::kClaim, {{cc::kDoctor, drSmith}, {cc::kPatkey, patientA},
                                                   {cc::kClaimdate, "20240310"},
                                                   {cc::kInhosp, c.column == cc::kHospkey ? "1" : "0"},
                                                   {c.column, "4444444444"}});
    addItem(key, patientA, "A007", "20240310");
    ClaimDoc* doc = open(claimwalk::kAll, ClaimDoc::kNoStatus, Record());
    d.press(doc, Dialog::kLast);
    ASSERT_EQ(shownKey(doc), key);
    d.setText(doc, r::kVisitNo, "V9");
    d.boxes.clear();
    d.answer(Message::kAnswerCancel);
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{c.title}) << c.column;
    // Neither the statement item nor the claim's row may be touched, so a refused save leaves
    // nothing half done.
    EXPECT_TRUE(rowsWhere(tbl::kPayxclai, cx::kSourcekey, key).empty()) << c.column;
    EXPECT_EQ(str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), cc::kVisitno), "") << c.column;
    doc->pDialog()->close();
    // The close is carried through before the next round opens a document of its own.
    d.gui().pumpPending();
    EXPECT_EQ(d.answersLeft(), 0) << c.column;
  }
}

// Correct turns a batched claim into a corrected one at its next save.
TEST_F(ClaimSaveTest, CorrectedClaimIsSavedAsCorrected) {
  const std::string key = addClaim({drSmith, patientA, "T", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  // Correct alone writes no new status that is checked here; it is the following save that turns
  // "T" into "O".
  d.press(doc, Dialog::kCorrect);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), cc::kStatus), "O");
  // The mark is cleared by the save, so it cannot carry over to a later one.
  EXPECT_TRUE(doc->correctingKey.length() == 0);
}

// Inc's makes one incomplete claim per appointment of the day that has a
// patient and no claim yet, and marks the appointment.
TEST_F(ClaimSaveTest, IncompleteClaimsComeOnceFromTheDaysAppointments) {
  namespace sc = col::schedule;
  // Of the five appointments only this one meets every condition. The second has no patient, the
  // third is already claimed, the fourth belongs to another doctor number and the fifth lies on
  // the next day.
  d.addRow(tbl::kSchedule, {{sc::kDoctor, "123456"}, {sc::kDate, "20240312"}, {sc::kStart, "1032400"},
                            {sc::kPatient, patientA}});
  d.addRow(tbl::kSchedule, {{sc::kDoctor, "123456"}, {sc::kDate, "20240312"}, {sc::kStart, "1036000"}});
  d.addRow(tbl::kSchedule, {{sc::kDoctor, "123456"}, {sc::kDate, "20240312"}, {sc::kStart, "1039600"},
                            {sc::kPatient, patientB}, {sc::kClaimed, "1"}});
  d.addRow(tbl::kSchedule, {{sc::kDoctor, "654321"}, {sc::kDate, "20240312"}, {sc::kStart, "1032400"},
                            {sc::kPatient, patientC}});
  d.addRow(tbl::kSchedule, {{sc::kDoctor, "123456"}, {sc::kDate, "20240313"}, {sc::kStart, "1032400"},
                            {sc::kPatient, patientC}});
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  // The second run asks the same questions for the same day but must add nothing, because the
  // first has marked the appointment.
  for (int run = 0; run < 2; ++run) {
    d.answer(Message::kAnswerYes);
    d.gui().answerModal([this](Window* w) {
      static_cast<Calendar*>(w)->setWindowLong(DocumentHarness::day(2024, 3, 12));
      PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Calendar::kCommandOk, 0), 0);
    });
    d.press(doc, Dialog::kIncomplete);
    EXPECT_EQ(d.answersLeft(), 0) << run;
  }
  std::vector<Record> claims = d.rows(tbl::kClaim);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(str(claims[0], cc::kPatkey), patientA);
  EXPECT_EQ(str(claims[0], cc::kStatus), "I");
  EXPECT_EQ(claims[0].getLong(cc::kClaimdate), DocumentHarness::day(2024, 3, 12));
  int marked = 0;
  for (Record& row : d.rows(tbl::kSchedule)) marked += row.getLong(sc::kClaimed) ? 1 : 0;
  // One mark was set from the start and one came with the new claim; the appointment without a
  // patient stays unmarked.
  EXPECT_EQ(marked, 2);
}

// Multi copies the item the grid stands on to each chosen date; the new
// items reach SERVICE with the claim's next save.
TEST_F(ClaimSaveTest, MultiAddsTheItemOnEachDate) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kFirst);
  ASSERT_TRUE(doc->gridTable);
  // Multi works on the grid's current row, so the grid is moved to the first item and the move is
  // let finish before the button is pressed.
  doc->gridTable->doTableMove(Table::kMoveBegin);
  d.gui().pumpPending();
  pickDates({DocumentHarness::day(2024, 3, 11), DocumentHarness::day(2024, 3, 12)});
  d.answer(Message::kAnswerYes);
  d.press(doc, Dialog::kMulti);
  EXPECT_EQ(d.answersLeft(), 0);
  // Up to here the two new items exist only in the form; the save then brings the table from 1 to
  // 1 + 2 = 3.
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, key).size(), 1u);
  d.press(doc, Dialog::kSave);
  std::vector<Record> items = rowsWhere(tbl::kService, cs::kClaimkey, key);
  ASSERT_EQ(items.size(), 3u);
  for (Record& item : items) EXPECT_EQ(str(item, cs::kFeecode), "A007");
}

// Multi on the new row below the items is refused though a cell window
// still shows a fee code: the row itself has none.
TEST_F(ClaimSaveTest, MultiOnARowWithoutAFeeCodeIsRefused) {
  const std::string key = addClaim({drSmith, patientA, "C", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = openOnNewItemRow();
  // The blank row is the condition of the test: on a stored item Multi would have a fee code to
  // work with.
  ASSERT_TRUE(doc->gridTable->getRecord().isBlank());
  // Text in the cell alone must not count, so a check that read the window and not the row would
  // let Multi through here.
  doc->feeCell->setWindowText("A007");
  d.answer(Message::kAnswerOk);
  Event multi;
  doc->multi(multi);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Multiple Services Processing"});
  EXPECT_EQ(d.gui().modalAnswersLeft(), 0) << "no calendar";
}

}  // namespace
