/*
 * Prints a patient statement with the parameters its window supplies and compares the text with
 * the lines the window lists. SetUp adds one patient with two account lines, the payer radio
 * buttons choose between them, and reportRecords() hands the current choice to the inherited
 * run(). Each choice must show its own line and leave out the other's reference, which holds
 * window and print to the same selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/accounts/PayerStatementDoc.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_reports/DemoReportFixtures.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace px = col::payxclai;

// A patient of the demo practice with a Ministry claim of 33.70 and a
// private payment of 20.00: the statement's print shows the lines and the
// totals of the account the window shows.
class PayerStatementPrint : public kvo::test::DemoReportRuns {
 protected:
  void SetUp() override {
    DemoReportRuns::SetUp();
    Record doctor = d.rows(tbl::kDoctor).at(0);
    d.frame().doctor = doctor;
    const std::string provider = DocumentHarness::str(doctor, col::doctor::kProvider);
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "PRINTWELL"}, {col::patient::kFirstname, "PAT"}});
    // line() reads the patient member, so the patient row above has to be added first. The claim
    // has the payer of zeros and no account; the payment has the payer of nines and the patient as
    // account.
    line(provider, "0000000000", "", "20240310", false, "33.70", "01001200");
    line(provider, "9999999999", patient, "20240312", true, "20.00", "CASH20");
  }
  void line(const std::string& provider, const char* payer, const std::string& account, const char* date,
            bool payment, const char* amount, const char* ref) {
    // A payment's amount is stored positive and marked by the payment flag; the 20.00 here is
    // expected on the print as -20.00.
    d.addRow(tbl::kPayxclai, {{px::kProvider, provider}, {px::kPatkey, patient}, {px::kPayer, payer},
                              {px::kAccount, account}, {px::kItemdate, date}, {px::kIspayment, payment ? "1" : "0"},
                              {px::kRefno, ref}, {px::kSourcekey, ref}, {px::kAmount, amount},
                              {px::kPaid, payment ? amount : "0.00"}, {px::kAdjust, "0.00"}});
  }
  static Window* radio(PayerStatementDoc* w, int choice) { return DocumentHarness::groupChild(w->payerGroup, choice); }
  // The references of the lines the window shows.
  std::vector<std::string> shownRefs(PayerStatementDoc* w) {
    // The window loads its lines in idle time; reading the grid before the callback is cleared
    // could give a partial list.
    EXPECT_TRUE(d.gui().pumpUntil([w] { return w->idleCallBack == nullptr; }, 10000));
    auto* grid = static_cast<Table*>(w->gridTable);
    std::vector<std::string> refs;
    // Stops at the first blank record, so unused grid rows add no empty references.
    for (int row = 0; row < grid->rows && !grid->recordAt(row).isBlank(); ++row) {
      refs.push_back(DocumentHarness::str(grid->recordAt(row), 9));
    }
    return refs;
  }
  std::string patient;
};

TEST_F(PayerStatementPrint, PrintsTheLinesAndTotalsTheWindowShows) {
  Record initial;
  initial.setString(String(patient.c_str()), 0);
  auto* w = d.open<PayerStatementDoc>(initial, 0);
  const struct {
    int choice;
    std::vector<std::string> refs;
    std::vector<std::string> printed;
    const char* notPrinted;
  } cases[] = {
      {PayerStatementDoc::payerPrivate, {"CASH20"},
       {"Payment", "-20.00", "Lines listed: 1", "Claims: 0.00, payments: -20.00", "Closing balance: -20.00"},
       "01001200"},
      {PayerStatementDoc::payerHealthPlan, {"01001200"},
       {"Claim", "33.70", "Lines listed: 1", "Claims: 33.70, payments: 0.00", "Closing balance: 33.70"}, "CASH20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    d.click(radio(w, c.choice));
    // Stops the test if the window itself is wrong, since the print is judged against these
    // references.
    ASSERT_EQ(shownRefs(w), c.refs);
    // Taken anew for each choice, after the window has settled, so the values follow the radio
    // button just clicked.
    List values = w->reportRecords();
    const std::string text = run(std::to_string(w->docuNumber()).c_str(), "Patient Statement", values);
    for (const std::string& ref : c.refs) EXPECT_NE(text.find(ref), std::string::npos) << text;
    for (const std::string& part : c.printed) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find(c.notPrinted), std::string::npos) << text;
  }
}

}  // namespace
