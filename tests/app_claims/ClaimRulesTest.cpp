/*
 * Checks what a claim's save does beyond writing its row: it asks about broken billing rules,
 * keeps the sales-tax lines in step with the payer and prepares a second claim for a split bill.
 * Each test stores fee codes, claims and items directly, brings the claim into the form with
 * openOn and presses Save with the answers queued beforehand. The outcome is read from the tables,
 * the tax lines through taxLines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_claims/ClaimFixture.h"

using kvo::test::ClaimFixture;
using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace cs = col::service;
namespace fc = col::feecode;
namespace r = claimrec;

// The claim's save as the billing rules and the sales-tax lines see it.
class ClaimRulesTest : public ClaimFixture {
 protected:
  // Invoice, paid amount and mark go to the same three columns that taxLines reads back, so a test
  // can plant a tax line that already carries a payment. The item's doctor is drSmith whatever
  // claim it is given.
  std::string addItemOf(const std::string& claim, const std::string& patient, const char* code, const char* suffix,
                        const char* invoice, const char* date = "20240310", const char* paid = "0.00",
                        const char* mark = "") {
    return d.addRow(tbl::kService, {{cs::kClaimkey, claim}, {cs::kPatkey, patient}, {cs::kFeecode, code},
                                    {cs::kSuffix, suffix}, {cs::kServdate, date}, {cs::kUnits, "1"},
                                    {cs::kFeesub, invoice}, {cs::kFeepaid, paid}, {cs::kRflag, mark},
                                    {cs::kRuleflag, "1"}, {cs::kDoctor, drSmith}});
  }
  // Steps on from the first claim at most ten times, so the wanted claim must be among the first
  // eleven of the walk. The bound ends the loop when the key never shows; the check then fails,
  // but the document is still returned.
  ClaimDoc* openOn(const std::string& key) {
    ClaimDoc* doc = open(claimwalk::kByDoctor, ClaimDoc::kNoStatus, Record());
    d.press(doc, Dialog::kFirst);
    for (int n = 0; n < 10 && shownKey(doc) != key; ++n) d.press(doc, Dialog::kNext);
    EXPECT_EQ(shownKey(doc), key);
    return doc;
  }
  // Expected lines are written as brace lists, so the order of the members matters; the defaulted
  // comparison lets whole vectors be compared.
  struct Line {
    std::string code, invoice, paid, mark;
    bool operator==(const Line&) const = default;
  };
  // Lines keep the order in which the rows are read, and the tests rely on PST coming before GST.
  // Amounts are compared as stored text of ten characters, so 1.20 has six blanks before it.
  std::vector<Line> taxLines(const std::string& claim) {
    std::vector<Line> lines;
    for (Record& item : rowsWhere(tbl::kService, cs::kClaimkey, claim)) {
      const std::string code = DocumentHarness::str(item, cs::kFeecode);
      if (code != "PST" && code != "GST") continue;
      lines.push_back({code, DocumentHarness::str(item, cs::kFeesub), DocumentHarness::str(item, cs::kFeepaid),
                       DocumentHarness::str(item, cs::kRflag)});
    }
    return lines;
  }
};

// A code billed once a day already billed today on another claim: the
// rule's question holds the save on Retry and lets it through on Yes.
TEST_F(ClaimRulesTest, ABrokenRuleHoldsTheSaveUntilAccepted) {
  // With a day maximum of 1, the A007 on the earlier claim uses up the patient's 10 March, and the
  // one on the second claim breaks the rule.
  d.addRow(tbl::kFeecode, {{fc::kCode, "A007"}, {fc::kAmount1, "33.70"}, {fc::kRulecheck, "1"}, {fc::kDaymax, "1"}});
  const std::string earlier = addClaim({drSmith, patientA, "C", "20240310"});
  addItemOf(earlier, patientA, "A007", "A", "33.70");
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItemOf(key, patientA, "A007", "A", "33.70");
  ClaimDoc* doc = openOn(key);
  d.answer(Message::kAnswerRetry);
  d.press(doc, Dialog::kSave);
  ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"A007:  Billed Too Many Times Today (M.O.H. Rules)"});
  // A result of 0 from rfind means that the text begins with this sentence; what follows it is
  // left open.
  EXPECT_EQ(d.boxes[0].text.rfind("M.O.H. billing rule violated.", 0), 0u) << d.boxes[0].text;
  EXPECT_EQ(DocumentHarness::str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), cc::kStatus), "");
  // Retry left the form open with the rule still broken, so the second save asks again and needs
  // an answer of its own.
  d.answer(Message::kAnswerYes);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(DocumentHarness::str(rowsWhere(tbl::kClaim, cc::kClaimkey, key).at(0), cc::kStatus), "C");
}

// A private claim gets its tax lines at the save; switched to the health
// plan it loses them, but a paid line stays with its payment and the user
// is told.
TEST_F(ClaimRulesTest, TaxLinesFollowThePayerAndKeepAPayment) {
  const std::string key = addClaim({drSmith, patientA, "", "20240310", "9999999999", patientA, 3});
  addItemOf(key, patientA, "A007", "A", "10.00");
  addItemOf(key, patientA, "A008", "A", "5.00");
  ClaimDoc* doc = openOn(key);
  d.press(doc, Dialog::kSave);
  // The two items come to 15.00; 8 percent of that is 1.20 for PST and 7 percent is 1.05 for GST.
  EXPECT_EQ(taxLines(key), (std::vector<Line>{{"PST", "      1.20", "      0.00", ""},
                                              {"GST", "      1.05", "      0.00", ""}}));

  const std::string paid = addClaim({drSmith, patientB, "", "20240311", "9999999999", patientB, 3});
  addItemOf(paid, patientB, "A007", "A", "10.00", "20240311");
  // Only the PST line has a payment, 0.80 with the mark "R"; the GST line below has none, so the
  // two must fare differently.
  addItemOf(paid, patientB, "PST", "A", "0.80", "20240311", "0.80", "R");
  addItemOf(paid, patientB, "GST", "A", "0.70", "20240311");
  doc->pDialog()->close();
  d.gui().pumpPending();
  doc = openOn(paid);
  d.click(doc->privateOther);
  d.answer(Message::kAnswerOk);
  d.press(doc, Dialog::kSave);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Sales Tax Line Kept"});
  // The PST invoice drops from 0.80 to 0.00 while its payment and mark stay; the unpaid GST line
  // is gone.
  EXPECT_EQ(taxLines(paid), (std::vector<Line>{{"PST", "      0.00", "      0.80", "R"}}));
}

// A save that asked for the split bill prepares the second claim: the
// technical/professional items other than "A" change suffix, the others
// go, and the one other doctor of the provider number bills it.
TEST_F(ClaimRulesTest, ASplitBillMakesTheSecondClaimForTheOtherDoctor) {
  // The partner carries provider number "123456", the same as drSmith, which is what makes him the
  // doctor for the second claim.
  const std::string partner = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "PARTNER"}, {col::doctor::kAlias, "PP"},
                                                      {col::doctor::kProvider, "123456"}});
  // The amounts match the items below: 30.00 for suffix "A", 12.00 for "B" and 8.00 for "C".
  d.addRow(tbl::kFeecode, {{fc::kCode, "X101"}, {fc::kFeetype, "4"}, {fc::kAmount1, "30.00"},
                           {fc::kAmount2, "12.00"}, {fc::kAmount4, "8.00"}, {fc::kRulecheck, "1"}});
  const std::string key = addClaim({drSmith, patientA, "", "20240310"});
  addItemOf(key, patientA, "X101", "A", "30.00");
  addItemOf(key, patientA, "X101", "B", "12.00");
  addItemOf(key, patientA, "X101", "C", "8.00");
  addItemOf(key, patientA, "A007", "A", "33.70");
  ClaimDoc* doc = openOn(key);
  d.answer(Message::kAnswerYes);
  d.press(doc, Dialog::kSave);
  ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"Technical/professional fee code(s)"});
  // The second claim is looked for only after the clock has moved on and the waiting messages have
  // run, not straight after Save.
  d.gui().advanceClock(10);
  d.gui().pumpPending();
  Record copy = doc->getRecord();
  // A blank record has no stored row yet, so the next save adds a claim and leaves the first one
  // alone.
  EXPECT_TRUE(copy.isBlank());
  EXPECT_EQ(std::string(copy.getString(r::kDoctor).pText()), partner);
  EXPECT_EQ(DocumentHarness::text(doc, r::kDoctorSurname), "PARTNER");
  d.press(doc, Dialog::kSave);
  std::vector<Record> claims = rowsWhere(tbl::kClaim, cc::kDoctor, partner);
  ASSERT_EQ(claims.size(), 1u);
  std::vector<std::string> suffixes;
  for (Record& item : rowsWhere(tbl::kService, cs::kClaimkey, DocumentHarness::str(claims[0], cc::kClaimkey))) {
    suffixes.push_back(DocumentHarness::str(item, cs::kFeecode) + DocumentHarness::str(item, cs::kSuffix));
  }
  // The former "B" item is now "C" and the former "C" is "B"; X101 with "A" and A007 were not
  // taken over.
  EXPECT_EQ(suffixes, (std::vector<std::string>{"X101C", "X101B"}));
  EXPECT_EQ(rowsWhere(tbl::kService, cs::kClaimkey, key).size(), 4u) << "the first claim keeps its items";
}

}  // namespace
