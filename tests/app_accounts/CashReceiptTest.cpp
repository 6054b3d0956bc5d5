#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/patients/CashReceiptDoc.h"
#include "app/patients/PaymentApplier.h"
#include "app/patients/PaymentLayout.h"
#include "app/patients/rules/PatientRules.h"
#include "app/shell/FrameState.h"
#include "framework/core/Iter.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pr = paymentrec;

// A doctor logged on, a patient with a private claim of 60.00 (one item),
// and the payment applier the frame holds.
class CashReceipt : public ::testing::Test {
 protected:
  void SetUp() override {
    doctorKey = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                        {col::doctor::kAlias, "SH"},
                                        {col::doctor::kProvider, "012345"}});
    for (Record& row : d.rows(tbl::kDoctor)) d.frame().doctor = row;
    patientKey = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"},
                                          {col::patient::kFirstname, "ANN"},
                                          {col::patient::kHcprov, "ON"}});
    const std::string statement = d.addRow(tbl::kPayxclai, {{col::payxclai::kAmount, "     60.00"}});
    claimKey = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctorKey},
                                      {col::claim::kPatkey, patientKey},
                                      {col::claim::kPayer, payerkey::kPrivate},
                                      {col::claim::kAccount, patientKey},
                                      {col::claim::kStmtkey, statement},
                                      {col::claim::kClaimdate, "20240301"},
                                      {col::claim::kStatus, "C"},
                                      {col::claim::kPayprog, "3"},
                                      {col::claim::kAmount, "     60.00"},
                                      {col::claim::kPaid, "      0.00"},
                                      {col::claim::kAdjust, "      0.00"}});
    itemKey = d.addRow(tbl::kService, {{col::service::kClaimkey, claimKey},
                                       {col::service::kFeesub, "     60.00"},
                                       {col::service::kFeepaid, "      0.00"}});
    frame::pPaymentApplier = &applier;
  }
  void TearDown() override {
    applier.drainPaymentQueue();
    frame::pPaymentApplier = nullptr;
  }

  CashReceiptDoc* openReceipt() {
    Record blank;
    return d.open<CashReceiptDoc>(3, blank, 0);
  }

  // The patient chosen in the header, as the patient pick list puts it there.
  void choosePatient(CashReceiptDoc* w) {
    Record rec = w->getRecord();
    rec.setString(String(patientKey.c_str()), 1);
    rec.setString(String(patientKey.c_str()), pr::kPaymentPatient);
    rec.setString(String("BROWN"), 2);
    rec.setString(String("ANN"), 3);
    w->pDialog()->setRecord(rec, 1, 0, 0, 0);
  }

  static Window* radio(CashReceiptDoc* w, int type) {
    IterList iter;
    iter.pContainer = &w->payerTypeGroup->childList();
    iter.init(1);
    int i = 0;
    while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
      if (i++ == type) return child;
    }
    return nullptr;
  }

  std::vector<Record> payments() { return d.rows(tbl::kPayment); }

  bool runApplier() {
    return d.gui().pumpUntil([this] { return !applier.isBusy(); }, 20000);
  }

  DocumentHarness d;
  PaymentApplier applier;
  std::string doctorKey;
  std::string patientKey;
  std::string claimKey;
  std::string itemKey;
};

TEST_F(CashReceipt, APrivateReceiptGoesToThePatientsAccountAndIsApplied) {
  CashReceiptDoc* w = openReceipt();
  ASSERT_TRUE(w->payerTypeGroup);
  EXPECT_EQ(DocumentHarness::text(w, 43), "HARTLEY") << "the logged-on doctor's payment";
  choosePatient(w);
  d.typeKeys(w, pr::kRefNo, "cash");
  d.setText(w, pr::kAmount, "25.00");
  d.press(w, Dialog::kSave);

  std::vector<Record> rows = payments();
  ASSERT_EQ(rows.size(), 1u);
  Record& p = rows[0];
  EXPECT_EQ(DocumentHarness::str(p, col::payment::kPayer), payerkey::kPrivate);
  EXPECT_EQ(DocumentHarness::str(p, col::payment::kAccount), patientKey);
  EXPECT_EQ(DocumentHarness::str(p, col::payment::kPatkey), patientKey);
  EXPECT_EQ(DocumentHarness::str(p, col::payment::kProvider), "012345");
  EXPECT_EQ(DocumentHarness::str(p, col::payment::kRefno), "CASH");
  EXPECT_EQ(p.getLong(col::payment::kPaydate), DocumentHarness::day(2024, 3, 15));
  const std::string paymentKey = DocumentHarness::str(p, col::payment::kPaykey);
  int statementItems = 0;
  for (Record& s : d.rows(tbl::kPayxclai)) {
    if (DocumentHarness::str(s, col::payxclai::kSourcekey) != paymentKey) continue;
    ++statementItems;
    EXPECT_EQ(s.getLong(col::payxclai::kIspayment), 1);
    EXPECT_EQ(DocumentHarness::str(s, col::payxclai::kAccount), patientKey);
  }
  EXPECT_EQ(statementItems, 1) << "one statement item per payment";

  ASSERT_TRUE(runApplier()) << "the save queued the account";
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kApplied), "     25.00");
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kService)[0], col::service::kFeepaid), "     25.00");
}

TEST_F(CashReceipt, AnInsuredReceiptWantsItsInsurer) {
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  d.click(radio(w, CashReceiptDoc::payerInsured));
  EXPECT_EQ(w->payerType, CashReceiptDoc::payerInsured);
  EXPECT_EQ(d.frame().lookUps, 1) << "no insurer remembered: the patient's insurers are offered at once";
  d.setText(w, pr::kAmount, "40.00");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0) << "the required-field report came";
  EXPECT_TRUE(payments().empty()) << "nothing was saved";
  EXPECT_FALSE(applier.isBusy());
}

TEST_F(CashReceipt, TypedAmountsMustBeAmounts) {
  for (const char* typed : {"12-", "1.2.3", "1.234", "12345678"}) {
    SCOPED_TRACE(typed);
    CashReceiptDoc* w = openReceipt();
    choosePatient(w);
    d.setText(w, pr::kAmount, typed);
    d.answer(Message::kAnswerCancel);
    d.press(w, Dialog::kSave);
    EXPECT_EQ(d.answersLeft(), 0) << "the invalid-field report came";
    EXPECT_TRUE(payments().empty());
    if (d.isOpen(w)) w->pDialog()->close();
    d.gui().pumpPending();
  }
}

TEST_F(CashReceipt, DeletingAPaymentTakesItsStatementItemAndRecomputesTheAccount) {
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  d.setText(w, pr::kAmount, "60.00");
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(runApplier());
  ASSERT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "A");

  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_TRUE(payments().empty());
  for (Record& s : d.rows(tbl::kPayxclai)) {
    EXPECT_EQ(s.getLong(col::payxclai::kIspayment), 0) << "the payment's statement item went with it";
  }
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "C");
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kService)[0], col::service::kFeepaid), "      0.00");
}

}  // namespace

namespace {

TEST_F(CashReceipt, RunsNoPatientChecks) {
  ASSERT_FALSE(patients::isValidHealthNumber("1234567890"));
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  Record rec = w->getRecord();
  rec.setString(String("1234567890"), header::kHealthNumber);
  w->pDialog()->setRecord(rec, 1, 0, 0, 0);
  d.setText(w, pr::kAmount, "10.00");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty()) << "no health-number report";
  EXPECT_EQ(payments().size(), 1u);
}

TEST_F(CashReceipt, TheNextNewPaymentTakesTheInsurerOfTheLastOne) {
  const std::string insurer = d.addRow(tbl::kInsuranc, {{col::insuranc::kName, "SUN LIFE"}, {col::insuranc::kCode, "SUN"}});
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  d.click(radio(w, CashReceiptDoc::payerInsured));
  Record rec = w->getRecord();
  rec.setString(String(insurer.c_str()), pr::kPayer);
  rec.setString(String("SUN"), 59);
  rec.setString(String("SUN LIFE"), 60);
  w->pDialog()->setRecord(rec, 1, 0, 0, 0);
  d.setText(w, pr::kAmount, "40.00");
  fprintf(stderr, "before save\n");
  d.answer(Message::kAnswerCancel);
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  for (auto& b : d.boxes) fprintf(stderr, "box %s / %s\n", b.title.c_str(), b.text.c_str());
  fprintf(stderr, "after save\n");
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kPayer), insurer);
  EXPECT_EQ(w->docuNumber(), 30840);

  fprintf(stderr, "before add\n");
  d.press(w, Dialog::kAdd);
  fprintf(stderr, "after add\n");
  ASSERT_TRUE(d.isOpen(w));
  Record fresh = w->getRecord();
  EXPECT_TRUE(fresh.isBlank());
  EXPECT_EQ(std::string(fresh.getString(pr::kPayer).pText()), insurer) << "the insurer carried to the new payment";
  EXPECT_EQ(DocumentHarness::text(w, 59), "SUN");
}

}  // namespace
