/*
 * Checks the payer statement: which lines it lists for a payer choice, what it adds up, and which
 * documents it opens. The fixture writes one patient's statement items with amounts that make a
 * wrongly included line visible in the totals. Summation runs in steps at idle time, so the tests
 * read totals through summed(), which first pumps messages until the document's idle callback is
 * gone. An insurer is chosen by handing a record straight to acceptLookUp, as this fixture
 * installs no look-up handler.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PayerStatementDoc.h"
#include "app/accounts/PaymentLayout.h"
#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimLayout.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/shell/SiteSettings.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

constexpr const char* kProvider = "012345";
// These are payer keys as they stand in the payer column of an item. The payer choice on the
// statement decides which of them its lines carry.
constexpr const char* kHealthPlan = "0000000000";
constexpr const char* kPrivate = "9999999999";
constexpr const char* kInsurer = "2000000020";
// The number that lookUpNode and acceptLookUp take for the insurer look-up. It fits a 32-bit
// signed long, so the casts in the tests keep its value.
constexpr unsigned long kInsurerLookUp = 0x41000000UL;

// One patient's statement items with the logged-on doctor: two health-plan
// claims (one before the year end), a private claim with the payment that
// paid part of it, an insured claim with a payment not yet applied, and a
// health-plan claim of another doctor.
class PayerStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string doctorKey = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kProvider, kProvider}});
    // The statement lists the items of the frame's doctor, so this row is what keeps C5, an item
    // of another provider, out of the sums.
    for (Record& row : d.rows(tbl::kDoctor)) d.frame().doctor = row;
    // The year to date starts here: C2, dated one day earlier, counts in the claims total but not
    // in the year to date.
    d.frame().setup.setLong(DocumentHarness::day(2024, 1, 1), SiteSettings::kYearEnd);
    patientKey = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "ANN"}});
    item(kProvider, kHealthPlan, "", "20240210", false, "100.00", "80.00", "20.00", "C1");
    item(kProvider, kHealthPlan, "", "20231231", false, "40.00", "40.00", "0.00", "C2");
    // Private items carry the patient's key as their account, while the health-plan and insured
    // items leave the account empty.
    item(kProvider, kPrivate, patientKey, "20240301", false, "50.00", "30.00", "0.00", "C3");
    paymentKey = d.addRow(tbl::kPayment, {{col::payment::kRefno, "CASH"},
                                          {col::payment::kProvider, kProvider},
                                          {col::payment::kDoctor, doctorKey},
                                          {col::payment::kPatkey, patientKey},
                                          {col::payment::kPayer, kPrivate},
                                          {col::payment::kAccount, patientKey},
                                          {col::payment::kPaydate, "20240305"},
                                          {col::payment::kAmount, "30.00"},
                                          {col::payment::kApplied, "30.00"}});
    // The source is the key of the payment row just added, not the reference CASH; it ties this
    // line to that payment. The amount matches the 30.00 already noted as paid on C3.
    item(kProvider, kPrivate, patientKey, "20240305", true, "30.00", "30.00", "", "CASH", paymentKey);
    item(kProvider, kInsurer, "", "20240306", false, "70.00", "0.00", "0.00", "C4");
    // Nothing of this payment is applied yet, so a sum over paid amounts would miss its 25.00.
    item(kProvider, kInsurer, "", "20240307", true, "25.00", "0.00", "", "P9");
    // Only the provider differs from C1's patient, payer and date. If the doctor were ignored,
    // 999.00 would stand out in the health-plan totals.
    item("023456", kHealthPlan, "", "20240210", false, "999.00", "0.00", "0.00", "C5");
  }

  // Adds one statement item for the fixture's patient. Without a source the reference is used for
  // it too, which suits claims, whose reference is also the key of the claim row.
  void item(const char* provider, const char* payerKey, const std::string& account, const char* date, bool isPayment,
            const char* amount, const char* paid, const char* adjust, const char* ref, std::string source = "") {
    if (source.empty()) source = ref;
    d.addRow(tbl::kPayxclai, {{col::payxclai::kProvider, provider},
                              {col::payxclai::kPatkey, patientKey},
                              {col::payxclai::kPayer, payerKey},
                              {col::payxclai::kAccount, account},
                              {col::payxclai::kItemdate, date},
                              {col::payxclai::kIspayment, isPayment ? "1" : "0"},
                              {col::payxclai::kRefno, ref},
                              {col::payxclai::kSourcekey, source},
                              {col::payxclai::kAmount, amount},
                              {col::payxclai::kPaid, paid},
                              {col::payxclai::kAdjust, adjust}});
  }

  PayerStatementDoc* openStatement(const std::string& patient) {
    Record initial;
    initial.setString(String(patient.c_str()), 0);
    return d.open<PayerStatementDoc>(initial, 0);
  }

  // The totals are compared as the text on display, so a wrong sign or a wrong number of decimals
  // fails as well as a wrong sum.
  struct Totals {
    std::string claims, payments, adjustments, ytd, balance;
    bool operator==(const Totals&) const = default;
  };
  // Lets a failed comparison print the five totals instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Totals& t) {
    return os << t.claims << " " << t.payments << " " << t.adjustments << " " << t.ytd << " " << t.balance;
  }

  // A null text counts as empty. For a text of blanks only, the first erase removes everything;
  // the second search then finds nothing, and npos + 1 wraps to 0, which is a valid position in an
  // empty string.
  static std::string trimmed(const String& text) {
    std::string s = text.pText() ? text.pText() : "";
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  static std::string shownText(Window* edit) { return trimmed(edit->getWindowText()); }

  // The totals once the summation has run to its end.
  Totals summed(PayerStatementDoc* w) {
    // A non-fatal check is used because a fatal one needs a function that returns void. If the
    // wait runs out, the totals are still read and reported.
    EXPECT_TRUE(d.gui().pumpUntil([w] { return w->idleCallBack == nullptr; }, 10000)) << "the summation ended";
    return {shownText(w->claimsEdit), shownText(w->paymentsEdit), shownText(w->adjustEdit), shownText(w->ytdEdit),
            shownText(w->balanceEdit)};
  }

  static Window* radio(PayerStatementDoc* w, int choice) { return DocumentHarness::groupChild(w->payerGroup, choice); }

  // The lines the grid shows, top to bottom: their references.
  std::vector<std::string> lines(PayerStatementDoc* w) {
    d.gui().pumpPending();
    auto* grid = static_cast<Table*>(w->gridTable);
    std::vector<std::string> refs;
    for (int row = 0; row < grid->rows; ++row) {
      Record& rec = grid->recordAt(row);
      // Lines after the last record are blank, so the first blank one ends the list.
      if (rec.isBlank()) break;
      refs.push_back(trimmed(rec.getString(9)));
    }
    return refs;
  }

  // Sends the double click straight to the grid's window, two pixels inside the cell so that it
  // does not land on the border. The pump afterwards handles whatever the click has posted before
  // the caller looks for the opened document.
  void doubleClickLine(PayerStatementDoc* w, int row) {
    auto* grid = static_cast<Table*>(w->gridTable);
    const Rect cell = grid->rowAndCol2Rect(1, row);
    SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
    d.gui().pumpPending();
  }

  // Builds the record that a look-up would hand back, so a test can choose an insurer without a
  // list and without a row in the insurer table.
  static Record insurerRow(const char* key, const char* code, const char* name) {
    Record rec;
    rec.setString(String(key), col::insuranc::kKey);
    rec.setString(String(code), col::insuranc::kCode);
    rec.setString(String(name), col::insuranc::kName);
    return rec;
  }

  using Refs = std::vector<std::string>;

  DocumentHarness d;
  std::string patientKey;
  std::string paymentKey;
};

TEST_F(PayerStatement, TheHealthPlanAndThePrivateAccountSumTheirLines) {
  PayerStatementDoc* w = openStatement(patientKey);
  EXPECT_EQ(lines(w), (Refs{"C1", "C2"})) << "the doctor's health-plan claims, newest first";
  // Claims are 100.00 + 40.00, payments -(80.00 + 40.00) and adjustments -20.00, which leaves
  // 0.00. There are no payment lines among these items, so the paid amounts of the claims stand in
  // for them.
  EXPECT_EQ(summed(w), (Totals{"140.00", "-120.00", "-20.00", "100.00", "0.00"}))
      << "the paid amounts are the payments; the claim before the year end is not in the year to date";
  EXPECT_EQ(w->docuNumber(), 40810);

  d.click(radio(w, PayerStatementDoc::payerPrivate));
  EXPECT_EQ(lines(w), (Refs{"CASH", "C3"}));
  // Here the payment has a line of its own. Its 30.00 counts once: adding the paid amount of C3 as
  // well would give -60.00 and a balance of -10.00 instead of 20.00.
  EXPECT_EQ(summed(w), (Totals{"50.00", "-30.00", "0.00", "50.00", "20.00"}));
  EXPECT_EQ(w->docuNumber(), 40820);
}

TEST_F(PayerStatement, ALineShowsWhatIsStillOpen) {
  PayerStatementDoc* w = openStatement(patientKey);
  // The first four members go into a row, and the rest are the texts expected back.
  struct Case {
    bool isPayment;
    const char *amount, *paid, *adjust;
    const char *type, *shownAmount, *open, *shownAdjust;
  } cases[] = {
      {false, "100.00", "80.00", "20.00", "Claim", "100.00", "0.00", "-20.00"},
      {false, "50.00", "30.00", "0.00", "Claim", "50.00", "20.00", "0.00"},
      {true, "30.00", "30.00", "", "Payment", "-30.00", "0.00", "0.00"},
      {true, "25.00", "10.00", "", "Payment", "-25.00", "-15.00", "0.00"},
  };
  // What is open is the amount less the paid and adjusted parts: 100.00 - 80.00 - 20.00 gives
  // 0.00. Payments come out negative, so 25.00 with 10.00 applied leaves -15.00, and an empty
  // adjustment reads as 0.00.
  for (const Case& c : cases) {
    Record row;
    row.setLong(c.isPayment ? 1 : 0, 8);
    row.setString(String(c.amount), 10);
    row.setString(String(c.paid), 11);
    row.setString(String(c.adjust), 12);
    // The event carries the address of the row. fillStatementRow reads fields 8 and 10 to 12 and
    // writes its texts into fields 15 to 18 of the same record, so row must outlive the call.
    Event show(0, 0, reinterpret_cast<LPARAM>(&row));
    w->fillStatementRow(show);
    EXPECT_EQ(std::string(row.getString(15).pText()), c.type);
    EXPECT_EQ(trimmed(row.getString(16)), c.shownAmount) << c.amount;
    EXPECT_EQ(trimmed(row.getString(17)), c.open) << c.amount;
    EXPECT_EQ(trimmed(row.getString(18)), c.shownAdjust) << c.amount;
  }
}

TEST_F(PayerStatement, InsuredAsksForTheInsurerAndSumsItsLines) {
  PayerStatementDoc* w = openStatement(patientKey);
  summed(w);
  // The count is taken just before the click, so requests made while the statement opened do not
  // matter.
  const int asked = d.frame().lookUps;
  d.click(radio(w, PayerStatementDoc::payerInsured));
  EXPECT_EQ(d.frame().lookUps, asked + 1) << "the patient's insurers are offered";
  EXPECT_TRUE(w->insurerCodeEdit->isWindowEnabled());
  EXPECT_EQ(summed(w), (Totals{"0.00", "0.00", "0.00", "0.00", "0.00"})) << "no insurer chosen yet";

  Record chosen = insurerRow(kInsurer, "SUN", "SUN LIFE");
  // Accepting the record starts a new summation, this time over the lines of the chosen insurer.
  w->acceptLookUp(static_cast<long>(kInsurerLookUp), chosen);
  EXPECT_EQ(shownText(w->insurerCodeEdit), "SUN");
  EXPECT_EQ(lines(w), (Refs{"P9", "C4"}));
  // P9 has a paid amount of 0.00, yet its full 25.00 is subtracted: 70.00 - 25.00 leaves 45.00.
  EXPECT_EQ(summed(w), (Totals{"70.00", "-25.00", "0.00", "70.00", "45.00"}))
      << "the payment received counts, however much of it was applied";
  EXPECT_EQ(w->docuNumber(), 40840);

  d.click(radio(w, PayerStatementDoc::payerHealthPlan));
  EXPECT_FALSE(w->insurerCodeEdit->isWindowEnabled());
  EXPECT_EQ(shownText(w->insurerCodeEdit), "");
  // Switching away emptied the code box but not the remembered choice, so coming back needs no new
  // acceptLookUp.
  d.click(radio(w, PayerStatementDoc::payerInsured));
  EXPECT_EQ(shownText(w->insurerCodeEdit), "SUN") << "the insurer chosen last comes back";

  Record board = insurerRow("1111111111", "WCB", "WORKPLACE BOARD");
  w->acceptLookUp(static_cast<long>(kInsurerLookUp), board);
  // The document number depends on the insurer as well as on the payer choice: this one gives
  // 40830 where SUN LIFE gave 40840.
  EXPECT_EQ(w->docuNumber(), 40830);
}

TEST_F(PayerStatement, AnotherPatientUnderInsuredPicksTheInsurerAgainWithoutAList) {
  PayerStatementDoc* w = openStatement(patientKey);
  d.click(radio(w, PayerStatementDoc::payerInsured));
  // lookUpNode fills in what the look-up is asked with: the patient's key in field 0 and, in field
  // 1, whether to pick without showing the list.
  Record node;
  w->lookUpNode(static_cast<long>(kInsurerLookUp), node);
  EXPECT_EQ(trimmed(node.getString(0)), patientKey);
  EXPECT_EQ(node.getLong(1), 0) << "a click shows the list";
  // This patient is added after the statement has opened, and Next still finds the row because it
  // follows BROWN by name.
  const std::string other = d.addRow(tbl::kPatient, {{col::patient::kSurname, "CARTER"}, {col::patient::kFirstname, "BEN"}});
  const int asked = d.frame().lookUps;
  d.press(w, Dialog::kNext);
  ASSERT_EQ(trimmed(w->getRecord().getString(0)), other);
  EXPECT_EQ(d.frame().lookUps, asked + 1) << "the patient shown has the insurer picked again";
  // The mark has to be back at 0 after the change; left set, a later click on the insured choice
  // would no longer offer the list.
  EXPECT_EQ(w->quietLookUp, 0) << "quiet only while the patient changes";
}

TEST_F(PayerStatement, AChangeDuringASummationStartsItOver) {
  PayerStatementDoc* w = openStatement(patientKey);
  w->refreshStatement();
  ASSERT_NE(w->idleCallBack, nullptr) << "the summation runs at idle time";
  Event idle;
  // One step is taken by hand, so the change below is sure to come while a sum is half done.
  w->sumNextLine(idle);
  EXPECT_EQ(shownText(w->claimsEdit), "") << "the totals show only at the end";
  d.click(radio(w, PayerStatementDoc::payerPrivate));
  // The click has to drop what was gathered so far. If the 100.00 of C1 stayed in, the claims
  // would read 150.00.
  EXPECT_EQ(summed(w), (Totals{"50.00", "-30.00", "0.00", "50.00", "20.00"})) << "nothing of the dropped sum";

  Event refresh;
  w->refresh(refresh);
  // A refresh empties the totals at once and fills them again at the end of the new sum, so an old
  // balance is not on display in between.
  EXPECT_EQ(shownText(w->balanceEdit), "");
  EXPECT_EQ(summed(w).balance, "20.00");
}

TEST_F(PayerStatement, ClosingDuringASummationLeavesNothingRunning) {
  PayerStatementDoc* w = openStatement(patientKey);
  w->refreshStatement();
  // The close must come while the callback is still set, or the test would prove nothing.
  ASSERT_NE(w->idleCallBack, nullptr);
  w->pDialog()->close();
  d.gui().pumpPending();
  // The statement may be destroyed by now, so w is only looked up in the harness and no longer
  // followed. A callback left behind would run during the pumping for the second statement.
  EXPECT_FALSE(d.isOpen(w));
  Record initial;
  initial.setString(String(patientKey.c_str()), 0);
  auto* again = d.open<PayerStatementDoc>(initial, 0);
  EXPECT_EQ(summed(again).claims, "140.00");
}

TEST_F(PayerStatement, WithoutAPatientTheStatementIsEmpty) {
  PayerStatementDoc* w = openStatement("");
  EXPECT_TRUE(lines(w).empty());
  EXPECT_EQ(summed(w), (Totals{"0.00", "0.00", "0.00", "0.00", "0.00"}));
  List parameters = w->reportRecords();
  EXPECT_EQ(parameters.pObject(1), nullptr) << "no report parameters without a patient";
}

TEST_F(PayerStatement, ADoubleClickOpensTheLinesPaymentOrClaim) {
  // The items alone are not enough here: C4 needs a claim row to open, with the key that the item
  // carries as its source.
  d.addRow(tbl::kClaim, {{0, "C4"},
                         {col::claim::kPatkey, patientKey},
                         {col::claim::kPayer, kInsurer},
                         {col::claim::kClaimdate, "20240306"},
                         {col::claim::kStatus, "C"},
                         {col::claim::kPayprog, "4"},
                         {col::claim::kAmount, "70.00"}});
  PayerStatementDoc* w = openStatement(patientKey);
  d.click(radio(w, PayerStatementDoc::payerPrivate));
  ASSERT_EQ(lines(w), (Refs{"CASH", "C3"}));
  doubleClickLine(w, 0);
  // The cast gives null both when no such document is open and when it has another class, so the
  // check below covers both.
  auto* receipt = dynamic_cast<CashReceiptDoc*>(documentOfType(CashReceiptDoc::kTypeId));
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->mode, 5) << "the payments of the line's account";
  EXPECT_EQ(DocumentHarness::text(receipt, 36), "CASH");
  // The receipt is closed and its messages handled, so the clicks that follow meet only the
  // statement.
  receipt->pDialog()->close();
  d.gui().pumpPending();

  d.click(radio(w, PayerStatementDoc::payerInsured));
  Record chosen = insurerRow(kInsurer, "SUN", "SUN LIFE");
  w->acceptLookUp(static_cast<long>(kInsurerLookUp), chosen);
  ASSERT_EQ(lines(w), (Refs{"P9", "C4"}));
  doubleClickLine(w, 1);
  auto* claim = dynamic_cast<ClaimDoc*>(documentOfType(ClaimDoc::kTypeId));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->walk, 6) << "the patient's claims with the line's payer";
  EXPECT_EQ(trimmed(claim->getRecord().getString(0)), "C4");
}

// Add on a statement, and a new claim asked of the frame while it is the
// active document, both open through the frame's openers with the
// statement's patient carried in.
TEST_F(PayerStatement, AddAndANewClaimCarryTheStatementsPatient) {
  PayerStatementDoc* w = openStatement(patientKey);
  d.press(w, Dialog::kAdd);
  auto* receipt = dynamic_cast<CashReceiptDoc*>(documentOfType(CashReceiptDoc::kTypeId));
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->mode, 3);
  EXPECT_EQ(trimmed(receipt->getRecord().getString(paymentrec::kPaymentPatient)), patientKey);
  EXPECT_EQ(DocumentHarness::text(receipt, patientheader::kSurname), "BROWN");
  receipt->pDialog()->close();
  d.gui().pumpPending();

  // The statement is made the active document again after the receipt has closed, because the new
  // claim takes its patient from the active document.
  w->activate();
  // The record passed in is blank, so the patient found in the claim can only have come from the
  // statement.
  Record blank;
  DocumentFrame::get().openDocument(doc::kClaim, blank, claimwalk::kByDoctor, ClaimDoc::kNoStatus);
  auto* claim = dynamic_cast<ClaimDoc*>(documentOfType(ClaimDoc::kTypeId));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(trimmed(claim->getRecord().getString(claimrec::kClaimPatient)), patientKey);
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace
