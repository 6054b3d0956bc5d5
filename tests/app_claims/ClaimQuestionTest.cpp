/*
 * Saves claims through the form's own buttons and checks which question box each state of a claim
 * brings up, and what its answer leaves in the tables. Rows are added first, then the document is
 * opened and moved to the claim, and the answer is queued before Save is pressed, because the box
 * opens inside that press. Results are read back from the claim and service tables, so a save that
 * was held shows as an unchanged row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace r = claimrec;

using ClaimQuestionTest = ClaimFixture;

// Each question of the save with each of its answers: whether the claim
// was written and with which status. The clock stands at 15 March 2024.
TEST_F(ClaimQuestionTest, EachQuestionWithEachAnswer) {
  // The defaults make an item that needs no diagnosis, so only the two diagnosis cases spell out
  // suffix and flag.
  struct Item {
    const char* fee;
    const char* date;
    const char* suffix = "A";
    bool needDiag = false;
  };
  // The age limit is tried on both sides. From 17 September 2023 to 15 March 2024 there are 13 +
  // 31 + 30 + 31 + 31 + 29 + 15 = 180 days, leap day included, and nothing is asked; one day
  // earlier makes 181 and brings the question.
  const struct {
    const char* name;
    std::vector<Item> items;
    // 0 queues no answer, which goes with an empty title: such a save must run through without a
    // box.
    int answer;
    const char* title;  // the question asked, "" none
    bool written;
    // A held save expects "", the status the claim was added with.
    const char* status;
  } cases[] = {
      {"complete", {{"A007", "20240310"}}, 0, "", true, "C"},
      {"no items, retry", {}, Message::kAnswerRetry, "Claim has no items", false, ""},
      {"no items, no", {}, Message::kAnswerNo, "Claim has no items", true, "I"},
      {"180 days", {{"A007", "20230917"}}, 0, "", true, "C"},
      {"181 days, retry", {{"A007", "20230916"}}, Message::kAnswerRetry, "Stale Dated Service Items", false, ""},
      {"181 days, no", {{"A007", "20230916"}}, Message::kAnswerNo, "Stale Dated Service Items", true, "C"},
      {"today", {{"A007", "20240315"}}, 0, "", true, "C"},
      {"tomorrow, retry", {{"A007", "20240316"}}, Message::kAnswerRetry, "Future Dated Service Items", false, ""},
      {"tomorrow, no", {{"A007", "20240316"}}, Message::kAnswerNo, "Future Dated Service Items", true, "C"},
      {"no date", {{"A007", ""}}, Message::kAnswerCancel, "Date required on an item", false, ""},
      {"diagnosis, A", {{"A007", "20240310", "A", true}}, Message::kAnswerCancel, "Diagnostic code required",
       false, ""},
      {"diagnosis, B", {{"A007", "20240310", "B", true}}, 0, "", true, "C"},
  };
  for (const auto& c : cases) {
    const std::string key = addClaim({drSmith, patientA, "", "20240310"});
    for (const Item& item : c.items) {
      d.addRow(tbl::kService, {{cs::kClaimkey, key}, {cs::kPatkey, patientA}, {cs::kFeecode, item.fee},
                               {cs::kSuffix, item.suffix}, {cs::kServdate, item.date},
                               {cs::kNeeddiag, item.needDiag ? "1" : "0"}, {cs::kFeesub, "     33.70"}});
    }
    ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
    d.press(doc, Dialog::kLast);
    ASSERT_EQ(shownKey(doc), key) << c.name;
    // The visit number serves as the marker of a write: "V1" reaches the row only if the save went
    // through.
    d.setText(doc, r::kVisitNo, "V1");
    // Titles pile up from round to round, so the list is emptied before the save whose question is
    // compared.
    d.boxes.clear();
    if (c.answer) d.answer(c.answer);
    d.press(doc, Dialog::kSave);
    EXPECT_EQ(d.answersLeft(), 0) << c.name;
    const std::vector<std::string> asked = *c.title ? std::vector<std::string>{c.title} : std::vector<std::string>();
    EXPECT_EQ(d.boxTitles(), asked) << c.name;
    Record row = rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0);
    EXPECT_EQ(DocumentHarness::str(row, cc::kVisitno), c.written ? "V1" : "") << c.name;
    EXPECT_EQ(DocumentHarness::str(row, cc::kStatus), c.status) << c.name;
    // A claim stored as incomplete is numbered as well; a held one stays without a number.
    EXPECT_EQ(DocumentHarness::str(row, cc::kClaimno).size(), c.written ? 8u : 0u) << c.name;
    doc->pDialog()->close();
    d.gui().pumpPending();
    EXPECT_EQ(d.answersLeft(), 0) << c.name;
  }
}

// An incomplete claim stored without items gets one placeholder item.
TEST_F(ClaimQuestionTest, IncompleteClaimGetsAPlaceholderItem) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kLast);
  d.setText(doc, r::kVisitNo, "V1");
  // No accepts the claim without items, which stores it as incomplete.
  d.answer(Message::kAnswerNo);
  d.press(doc, Dialog::kSave);
  std::vector<Record> items = rowsWhere(tbl::kService, cs::kClaimkey, key);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kFeecode), "");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kSuffix), "A");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kUnits), "1");
  EXPECT_EQ(DocumentHarness::str(items[0], cs::kPercent), "0");
  // The placeholder takes the claim's date, 10 March, and not the clock's, 15 March.
  EXPECT_EQ(items[0].getLong(cs::kServdate), DocumentHarness::day(2024, 3, 10));
}

// The province decides which programmes a claim may be billed to, and a
// private claim is the account's.
TEST_F(ClaimQuestionTest, ProvinceAndPayerChecks) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItem(key, patientA, "A007", "20240310");
  ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
  d.press(doc, Dialog::kLast);
  doc->payProgramGroup->setCheckAt(payprogram::kReciprocal, 1);
  d.answer(Message::kAnswerCancel);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Invalid field"});
  EXPECT_EQ(DocumentHarness::str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), cc::kStatus), "");
  // The same open form is switched back and saved again with no answer queued, so this save must
  // ask nothing.
  doc->payProgramGroup->setCheckAt(payprogram::kHealthPlan, 1);
  d.press(doc, Dialog::kSave);
  Record row = rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0);
  EXPECT_EQ(DocumentHarness::str(row, cc::kStatus), "C");
  EXPECT_EQ(DocumentHarness::str(row, cc::kPayer), "0000000000");
}

}  // namespace
