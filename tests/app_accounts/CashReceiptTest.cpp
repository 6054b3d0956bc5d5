/*
 * Drives the cash receipt document as a user would and checks what reaches the tables. The fixture
 * writes a doctor, a patient and one unpaid private claim, and lends its payment applier to the
 * frame, where the document's saves and deletes queue accounts. A test opens a receipt, fills the
 * form, presses a button and reads the rows back. Amounts applied to payments, items and claims
 * change only once the applier has run, so runApplier stands between a save and those checks.
 */
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PaymentApplier.h"
#include "app/accounts/PaymentLayout.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/patients/rules/PatientRules.h"
#include "app/shell/FrameState.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Note.h"
#include "framework/ui/NotePad.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pr = paymentrec;

// Form fields that show the insurer's code and name; the insurer's key travels separately, in the
// record's payer field.
constexpr int kInsurerCode = 59;
constexpr int kInsurerName = 60;

// A doctor logged on, a patient with a private claim of 60.00 (one item),
// and the payment applier the frame holds.
class CashReceipt : public ::testing::Test {
 protected:
  // Rows are added in the order of their references, since addRow returns the key that the next
  // row stores.
  void SetUp() override {
    doctorKey = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                        {col::doctor::kAlias, "SH"},
                                        {col::doctor::kProvider, "012345"}});
    // The table holds one doctor at this point, so the loop makes that row the logged-on doctor.
    for (Record& row : d.rows(tbl::kDoctor)) d.frame().doctor = row;
    patientKey = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"},
                                          {col::patient::kFirstname, "ANN"},
                                          {col::patient::kHcprov, "ON"}});
    // The claim's statement item comes before the claim, which keeps its key. It is not marked as
    // a payment, and this is how the delete test tells it from a payment's item.
    const std::string statement = d.addRow(tbl::kPayxclai, {{col::payxclai::kAmount, "     60.00"}});
    // Amounts are padded on the left to 10 characters, the form in which the tests also expect the
    // applier's results. Status C is the unpaid state that the tests see turn to A when the 60.00
    // is covered.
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
    // The document gets at the applier through this frame pointer, so it must be set before a
    // receipt is saved.
    frame::pPaymentApplier = &applier;
  }
  // Queued work is drained while the harness and its tables still stand, and the pointer is
  // cleared before the applier it refers to is destroyed.
  void TearDown() override {
    applier.drainPaymentQueue();
    frame::pPaymentApplier = nullptr;
  }

  // Mode 3 with a blank record opens an empty form for a new payment, not a walk through stored
  // ones.
  CashReceiptDoc* openReceipt() {
    Record blank;
    return d.open<CashReceiptDoc>(3, blank, 0);
  }

  // The patient chosen in the header, as the patient pick list puts it there.
  void choosePatient(CashReceiptDoc* w) {
    // Starting from the current record keeps what the form already holds. The patient's key goes
    // in twice, once for the joined header (field 1) and once for the payment's own patient field;
    // fields 2 and 3 are the header's names.
    Record rec = w->getRecord();
    rec.setString(String(patientKey.c_str()), 1);
    rec.setString(String(patientKey.c_str()), pr::kPaymentPatient);
    rec.setString(String("BROWN"), 2);
    rec.setString(String("ANN"), 3);
    w->pDialog()->setRecord(rec, 1, 0, 0, 0);
  }

  // The insurer picked from the patient's insurers, as the pick list
  // writes it into the form.
  void chooseInsurer(CashReceiptDoc* w, const std::string& key, const char* code, const char* name) {
    // The key is put in through the record first, then the code and name are written over the
    // form's fields, as setRecord hands the whole record to the dialog.
    Record rec = w->getRecord();
    rec.setString(String(key.c_str()), pr::kPayer);
    w->pDialog()->setRecord(rec, 0, 0, 0, 0);
    d.setText(w, kInsurerCode, code);
    d.setText(w, kInsurerName, name);
  }

  // The payer type doubles as the position of its button in the group.
  static Window* radio(CashReceiptDoc* w, int type) { return DocumentHarness::groupChild(w->payerTypeGroup, type); }

  // Each call reads the table again, so rows fetched before a save or an applier run do not show
  // its changes.
  std::vector<Record> payments() { return d.rows(tbl::kPayment); }

  bool runApplier() {
    return d.gui().pumpUntil([this] { return !applier.isBusy(); }, 20000);
  }

  // Members are destroyed in reverse order, so the applier goes before the harness whose tables it
  // works on; keep d declared first.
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
  // The reference is typed key by key, not set as text, and the lower-case input is expected in
  // the row as CASH.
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
  // The test enters no date, so this is the date a new payment gets by itself under the harness.
  EXPECT_EQ(p.getLong(col::payment::kPaydate), DocumentHarness::day(2024, 3, 15));
  const std::string paymentKey = DocumentHarness::str(p, col::payment::kPaykey);
  int statementItems = 0;
  for (Record& s : d.rows(tbl::kPayxclai)) {
    // The claim's own statement item is in the same table and is passed over by its source key.
    if (DocumentHarness::str(s, col::payxclai::kSourcekey) != paymentKey) continue;
    ++statementItems;
    EXPECT_EQ(s.getLong(col::payxclai::kIspayment), 1);
    EXPECT_EQ(DocumentHarness::str(s, col::payxclai::kAccount), patientKey);
  }
  EXPECT_EQ(statementItems, 1) << "one statement item per payment";

  ASSERT_TRUE(runApplier()) << "the save queued the account";
  // The 25.00 covers part of the 60.00 claim: the payment is fully applied, and the claim's single
  // item shows the same 25.00 as paid.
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
  // The answer must be queued before the press, because the message box opens and waits inside it.
  // That no answer is left afterwards proves the box came up.
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0) << "the required-field report came";
  EXPECT_TRUE(payments().empty()) << "nothing was saved";
  // A refused save must not queue an account either.
  EXPECT_FALSE(applier.isBusy());
}

TEST_F(CashReceipt, TypedAmountsMustBeAmounts) {
  // The four cases are a trailing sign, a second point, a third decimal and too many digits:
  // 12345678 with its cents takes 11 characters, while the amounts stored here have 10.
  for (const char* typed : {"12-", "1.2.3", "1.234", "12345678"}) {
    SCOPED_TRACE(typed);
    CashReceiptDoc* w = openReceipt();
    choosePatient(w);
    d.setText(w, pr::kAmount, typed);
    d.answer(Message::kAnswerCancel);
    d.press(w, Dialog::kSave);
    EXPECT_EQ(d.answersLeft(), 0) << "the invalid-field report came";
    EXPECT_TRUE(payments().empty());
    // The window is closed only if it is still open, and pending messages are pumped so that the
    // next round starts with a new receipt.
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
  // The payment equals the claim's 60.00, so the claim is settled first; without this step the
  // return to C below would prove nothing.
  ASSERT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "A");

  // Deleting asks for confirmation, and this answer is waiting for it.
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_TRUE(payments().empty());
  // The claim's item stays in the table, so the check is that no remaining row is marked as a
  // payment.
  for (Record& s : d.rows(tbl::kPayxclai)) {
    EXPECT_EQ(s.getLong(col::payxclai::kIspayment), 0) << "the payment's statement item went with it";
  }
  // The delete queues the account again. With no payment left, the claim goes back to C and its
  // item to nothing paid.
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "C");
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kService)[0], col::service::kFeepaid), "      0.00");
}

TEST_F(CashReceipt, RunsNoPatientChecks) {
  // The number has to be invalid by the patient rules, or the silent save below would show nothing
  // about skipped checks.
  ASSERT_FALSE(patients::isValidHealthNumber("1234567890"));
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  // The number goes into the joined patient header, not into a field of the payment itself.
  Record rec = w->getRecord();
  rec.setString(String("1234567890"), patientheader::kHealthNumber);
  w->pDialog()->setRecord(rec, 1, 0, 0, 0);
  d.setText(w, pr::kAmount, "10.00");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty()) << "no health-number report";
  EXPECT_EQ(payments().size(), 1u);
}

TEST_F(CashReceipt, TheNextNewPaymentTakesTheInsurerOfTheLastOne) {
  const std::string insurer =
      d.addRow(tbl::kInsuranc, {{col::insuranc::kName, "SUN LIFE"}, {col::insuranc::kCode, "SUN"}});
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  d.click(radio(w, CashReceiptDoc::payerInsured));
  chooseInsurer(w, insurer, "SUN", "SUN LIFE");
  d.setText(w, pr::kAmount, "40.00");
  d.press(w, Dialog::kSave);
  EXPECT_TRUE(d.boxes.empty());
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kPayer), insurer);
  // A private payment stores the patient's key as its account, while an insured one leaves the
  // column blank and is found by patient and payer.
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kAccount), "") << "an insured account is the patient with the insurer";
  EXPECT_EQ(w->docuNumber(), 30840);

  Record blank;
  // The same mode as openReceipt asks for a new payment while the receipt is still open, so the
  // window is reused and can carry the last insurer over.
  DocumentFrame::get().openDocument(doc::kCashReceipt, blank, 3);
  ASSERT_TRUE(d.isOpen(w)) << "the open receipt takes the new payment";
  Record fresh = w->getRecord();
  // The record counts as blank although it already holds the payer key, so a carried insurer alone
  // does not make it a filled-in payment.
  EXPECT_TRUE(fresh.isBlank());
  EXPECT_EQ(DocumentHarness::str(fresh, pr::kPayer), insurer) << "the insurer carried to the new payment";
  EXPECT_EQ(DocumentHarness::text(w, kInsurerCode), "SUN");

  // Add is the other way to a new payment, and it drops the insurer that openDocument kept.
  d.press(w, Dialog::kAdd);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(DocumentHarness::text(w, kInsurerCode), "") << "Add starts over without the insurer";
}

// Changing the payer of a saved payment touches two accounts, the one it leaves and the one it
// joins, and both must be recomputed.
TEST_F(CashReceipt, APaymentMovedToAnInsurerLeavesThePrivateAccount) {
  const std::string insurer =
      d.addRow(tbl::kInsuranc, {{col::insuranc::kName, "SUN LIFE"}, {col::insuranc::kCode, "SUN"}});
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  d.setText(w, pr::kAmount, "60.00");
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(runApplier());
  // The private claim is settled by the payment first, so that its reopening can be seen.
  ASSERT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "A");

  d.click(radio(w, CashReceiptDoc::payerInsured));
  chooseInsurer(w, insurer, "SUN", "SUN LIFE");
  d.press(w, Dialog::kSave);
  // The second save changed the stored row and did not add another.
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kPayer), insurer);
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kAccount), "");
  ASSERT_TRUE(runApplier());
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kClaim)[0], col::claim::kStatus), "C");
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kService)[0], col::service::kFeepaid), "      0.00")
      << "the private account it left was recomputed";
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kApplied), "      0.00")
      << "the insurer's account it joined has no claims";
}

TEST_F(CashReceipt, EachWalkShowsItsPaymentsAndSaysWhoseTheyAre) {
  const std::string insurer = "2000000020";
  std::map<std::string, std::string> keys;
  // The payments differ in reference, payer and account: the private one has the patient as its
  // account, the insured one has none. The c_str() gives both tuples the same type, which the
  // braced list needs.
  for (const auto& [ref, payerKey, account] : {std::tuple{"PRIV", payerkey::kPrivate, patientKey},
                                               std::tuple{"INS", insurer.c_str(), std::string()}}) {
    keys[ref] = d.addRow(tbl::kPayment, {{col::payment::kRefno, ref},
                                         {col::payment::kProvider, "012345"},
                                         {col::payment::kDoctor, doctorKey},
                                         {col::payment::kPatkey, patientKey},
                                         {col::payment::kPayer, payerKey},
                                         {col::payment::kAccount, account},
                                         {col::payment::kPaydate, "20240301"},
                                         {col::payment::kAmount, "     10.00"},
                                         {col::payment::kApplied, "      0.00"}});
  }
  // The statement line a walk is opened from: its payment, patient, payer
  // and account; a payment outside the walk is not shown.
  const struct {
    // The mode selects the walk; line names the payment whose key is passed in, and shown is the
    // reference expected on the form, "" when that payment lies outside the walk. In the second
    // case a private payment is passed to the insurer's walk in mode 2, so the form stays empty.
    int mode;
    const char* line;
    std::string patient, payer, account;
    const char* shown;
    const char* caption;
  } cases[] = {
      {2, "INS", "", insurer, "", "INS", "Cash Receipt (By Doctor)"},
      {2, "PRIV", "", insurer, "", "", "Cash Receipt (By Doctor)"},
      {4, "PRIV", patientKey, payerkey::kPrivate, "", "PRIV", "Cash Receipt (By Patient)"},
      {4, "INS", patientKey, insurer, "", "INS", "Cash Receipt (By Patient)"},
      {5, "PRIV", "", "", patientKey, "PRIV", "Cash Receipt (By Patient)"},
      {6, "INS", "", "", "", "INS", "Cash Receipt (By Doctor)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Record initial;
    // Field 0 takes the payment's key, and fields 2, 3 and 4 what limits the walk: patient, payer
    // and account. Mode 5 gives the account alone, and mode 6 nothing but the key.
    initial.setString(String(keys[c.line].c_str()), 0);
    initial.setString(String(c.patient.c_str()), 2);
    initial.setString(String(c.payer.c_str()), 3);
    initial.setString(String(c.account.c_str()), 4);
    auto* w = d.open<CashReceiptDoc>(c.mode, initial, 0);
    EXPECT_EQ(DocumentHarness::text(w, pr::kRefNo), c.shown);
    EXPECT_EQ(std::string(w->pDialog()->title.pText()), c.caption);
    // An empty form has no payment to take a payer type from, so the type is checked only when one
    // is shown.
    if (*c.shown) {
      EXPECT_EQ(w->payerType, std::string(c.shown) == "INS" ? CashReceiptDoc::payerInsured : CashReceiptDoc::payerPrivate)
          << "the payer type follows the payment shown";
    }
    // The window is closed and its messages pumped before the next case opens its own.
    w->pDialog()->close();
    d.gui().pumpPending();
  }
}

TEST_F(CashReceipt, TheAppliedAmountIsTypedOnlyWithManualApply) {
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  ASSERT_TRUE(w->appliedEdit && w->manualApplyBox);
  // The field is locked until the box is ticked, because the applied amount is otherwise worked
  // out by the applier.
  EXPECT_FALSE(w->appliedEdit->isWindowEnabled());
  d.click(w->manualApplyBox);
  EXPECT_TRUE(w->appliedEdit->isWindowEnabled());
  d.setText(w, pr::kAmount, "30.00");
  // The amount itself is valid, so the refusal can come only from the second point in the applied
  // amount.
  d.setText(w, pr::kApplied, "12.5.0");
  d.answer(Message::kAnswerCancel);
  d.press(w, Dialog::kSave);
  EXPECT_EQ(d.answersLeft(), 0) << "a typed applied amount is checked too";
  EXPECT_TRUE(payments().empty());
  // The receipt is still open after the refusal, so correcting the one field is enough for the
  // next save.
  d.setText(w, pr::kApplied, "12.50");
  d.press(w, Dialog::kSave);
  ASSERT_TRUE(runApplier());
  ASSERT_EQ(payments().size(), 1u);
  // The text has no padding, unlike the 10-character amounts the applier writes, which shows that
  // the applier left it alone. The claim's item stays unpaid as well.
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kApplied), "12.50") << "kept as typed";
  EXPECT_EQ(DocumentHarness::str(d.rows(tbl::kService)[0], col::service::kFeepaid), "      0.00");
  d.click(w->manualApplyBox);
  EXPECT_FALSE(w->appliedEdit->isWindowEnabled());
}

TEST_F(CashReceipt, TheNoteIsWrittenInANotePadAndMarksItsButton) {
  CashReceiptDoc* w = openReceipt();
  choosePatient(w);
  EXPECT_EQ(w->noteButton->indicia, 0);
  // Types a note through the button. The pad is modal, so the handler is queued before the click
  // that opens it, and the click returns once the pad has closed.
  auto zoomTyping = [&](const char* text) {
    d.gui().answerModal([text](Window* modal) {
      auto* pad = static_cast<NotePad*>(modal);
      pad->pWinNote->setWindowText(text);
      // Escape in the pad's note stores the text and closes the pad.
      pad->pWinNote->setFocus();
      kvo::test::GuiHarness::key(pad->pWinNote->hWnd, VK_ESCAPE);
    });
    d.click(w->noteButton);
    // A handler still waiting would mean that the click opened no pad.
    EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  };
  zoomTyping("Cheque 104");
  EXPECT_EQ(w->noteButton->indicia, 1);
  d.setText(w, pr::kAmount, "10.00");
  d.press(w, Dialog::kSave);
  ASSERT_EQ(payments().size(), 1u);
  // The note reaches the row with the payment's own save; until then only the button's mark shows
  // it.
  EXPECT_EQ(DocumentHarness::str(payments()[0], col::payment::kNote), "Cheque 104");
  // The stored note is replaced by blanks, which must clear the mark just as an empty note would.
  zoomTyping("   ");
  EXPECT_EQ(w->noteButton->indicia, 0) << "a note of blanks is no note";
}

}  // namespace
