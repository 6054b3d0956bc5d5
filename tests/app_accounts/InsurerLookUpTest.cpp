/*
 * Checks that a cash receipt and a payer statement find a patient's insurer on their own once the
 * payer choice is switched to insured. The fixture fills a harness database with a doctor, a
 * patient, two insurers and one open statement item, and sends the frame's look-up events through
 * runLookUp with a harness host. Each test opens a document, clicks the insured choice and reads
 * the insurer back from the controls, and the first also reads it from the saved payment row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PayerStatementDoc.h"
#include "app/accounts/PaymentApplier.h"
#include "app/accounts/PaymentLayout.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/ReportQueue.h"
#include "app/reference/LookUpDispatcher.h"
#include "app/reference/LookUpHost.h"
#include "app/shell/FrameState.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/HarnessLookUpHost.h"

using kvo::test::DocumentHarness;
using HarnessHost = kvo::test::HarnessLookUpHost;

namespace {

// A patient whose insurance names one insurer, with an insured claim's
// statement item of 70.00.
class InsurerLookUp : public ::testing::Test {
 protected:
  void SetUp() override {
    d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kProvider, "012345"}});
    // The table holds a single doctor, so the loop leaves that row as the frame's doctor. Its
    // provider number is the one the statement item below carries.
    for (Record& row : d.rows(tbl::kDoctor)) d.frame().doctor = row;
    patientKey = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "ANN"}});
    insurerKey = d.addRow(tbl::kInsuranc, {{col::insuranc::kCode, "SUN"}, {col::insuranc::kName, "SUN LIFE"}});
    otherInsurerKey = d.addRow(tbl::kInsuranc, {{col::insuranc::kCode, "GRN"}, {col::insuranc::kName, "GREEN SHIELD"}});
    // Field 0 of this row is the patient's key. Only the first insurer is named, so there is
    // exactly one to pick; GREEN SHIELD exists but is not linked to this patient.
    d.addRow(tbl::kCredit, {{0, patientKey}, {col::credit::kInsurer1, insurerKey}});
    d.addRow(tbl::kPayxclai, {{col::payxclai::kProvider, "012345"},
                              {col::payxclai::kPatkey, patientKey},
                              {col::payxclai::kPayer, insurerKey},
                              {col::payxclai::kItemdate, "20240306"},
                              {col::payxclai::kRefno, "C4"},
                              {col::payxclai::kAmount, "70.00"},
                              {col::payxclai::kPaid, "0.00"},
                              {col::payxclai::kAdjust, "0.00"}});
    d.frame().onLookUp = [this](Event&) { runLookUp(host); };
    frame::pPaymentApplier = &applier;
  }
  void TearDown() override {
    // Queued changes are applied while the harness and its tables still exist, and the shared
    // pointer is cleared afterwards, so the next test cannot reach an applier that has been
    // destroyed.
    applier.drainPaymentQueue();
    frame::pPaymentApplier = nullptr;
  }

  // host is built from d, so d has to stay declared before it; members are destroyed in reverse
  // order.
  DocumentHarness d;
  HarnessHost host{d};
  PaymentApplier applier;
  std::string patientKey;
  std::string insurerKey;
  std::string otherInsurerKey;
};

TEST_F(InsurerLookUp, AnInsuredReceiptTakesThePatientsOnlyInsurer) {
  Record initial;
  initial.setString(String(patientKey.c_str()), paymentrec::kPaymentPatient);
  auto* w = d.open<CashReceiptDoc>(3, initial, 0);
  ASSERT_EQ(DocumentHarness::text(w, 2), "BROWN") << "the patient the receipt was opened for";
  d.click(DocumentHarness::groupChild(w->payerTypeGroup, CashReceiptDoc::payerInsured));
  EXPECT_EQ(DocumentHarness::text(w, 59), "SUN");
  EXPECT_EQ(DocumentHarness::text(w, 60), "SUN LIFE");
  d.setText(w, paymentrec::kAmount, "40.00");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  std::vector<Record> payments = d.rows(tbl::kPayment);
  ASSERT_EQ(payments.size(), 1u);
  // The row stores the insurer's key, not the code SUN that the receipt shows.
  EXPECT_EQ(DocumentHarness::str(payments[0], col::payment::kPayer), insurerKey);
  EXPECT_EQ(DocumentHarness::str(payments[0], col::payment::kPatkey), patientKey);
}

TEST_F(InsurerLookUp, TheStatementPicksEachPatientsInsurerWithoutAList) {
  // CARTER comes after BROWN, so Next moves to this patient. The two insurers are named in the
  // order GRN, SUN: keeping the first patient's insurer would leave SUN, while picking the new
  // patient's first one gives GRN.
  const std::string other = d.addRow(tbl::kPatient, {{col::patient::kSurname, "CARTER"}, {col::patient::kFirstname, "BEN"}});
  d.addRow(tbl::kCredit, {{0, other}, {col::credit::kInsurer1, otherInsurerKey}, {col::credit::kInsurer2, insurerKey}});
  Record initial;
  initial.setString(String(patientKey.c_str()), 0);
  auto* w = d.open<PayerStatementDoc>(initial, 0);
  d.click(DocumentHarness::groupChild(w->payerGroup, PayerStatementDoc::payerInsured));
  EXPECT_EQ(std::string(w->insurerKey.pText()), insurerKey) << "the only insurer, without a list";
  // The totals are summed at idle time and idleCallBack turns null when that is done, so the
  // claims total may be read only after this wait.
  ASSERT_TRUE(d.gui().pumpUntil([w] { return w->idleCallBack == nullptr; }, 10000));
  Record shown = w->getRecord();
  EXPECT_EQ(DocumentHarness::str(shown, 0), patientKey);
  EXPECT_NE(std::string(w->claimsEdit->getWindowText().pText()).find("70.00"), std::string::npos);

  // Had the patient change shown the list of two insurers, this would
  // close it.
  d.gui().answerModal([](Window* list) { list->close(); });
  d.press(w, Dialog::kNext);
  // The prepared answer is still waiting, which shows that no modal list opened during the change.
  EXPECT_EQ(d.gui().modalAnswersLeft(), 1) << "no list for the next patient";
  shown = w->getRecord();
  EXPECT_EQ(DocumentHarness::str(shown, 0), other);
  EXPECT_EQ(std::string(w->insurerKey.pText()), otherInsurerKey) << "the next patient's first insurer";
  EXPECT_EQ(std::string(w->insurerCodeEdit->getWindowText().pText()), "GRN");
}

}  // namespace
