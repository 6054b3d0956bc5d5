/*
 * Runs the payment list window over a harness database holding five payments of two doctors and
 * checks what its grid shows. The fixture stores the rows and puts a doctor on the frame before a
 * test opens the list; the tests then click mode buttons, hand over insurers or change the doctor.
 * Results are read back as payment references, so a failed comparison names the rows concerned.
 * Each read of the grid pumps the message queue first, so pending work has reached the window.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PaymentLayout.h"
#include "app/accounts/PaymentListWindow.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Iter.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

constexpr const char* kInsurer = "2000000020";
constexpr const char* kWorkplace = "1111111111";

// Two doctors' payments: the first doctor's private, insured and
// workplace-board payments in March, and one of the second doctor.
class PaymentList : public ::testing::Test {
 protected:
  // The patient row comes first because payment() stores its key in each payment. The doctor is
  // logged on last but still before a test calls openList().
  void SetUp() override {
    d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kProvider, "012345"}});
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "ANN"}});
    payment("P1", "012345", "9999999999", "20240301");
    payment("P2", "012345", kInsurer, "20240305");
    payment("P3", "012345", kWorkplace, "20240307");
    payment("P4", "012345", "9999999999", "20240310");
    payment("P5", "023456", "9999999999", "20240311");
    logOn("012345");
  }

  // Keys are numbered by the table: the payment's reference names it.
  void payment(const char* name, const char* provider, const char* payerKey, const char* date) {
    // Dates rise from P1 to P5, so newest first is the reverse of the order of entry. The amounts
    // are all equal and cannot explain an order.
    d.addRow(tbl::kPayment, {{col::payment::kRefno, name},
                             {col::payment::kProvider, provider},
                             {col::payment::kPatkey, patient},
                             {col::payment::kPayer, payerKey},
                             {col::payment::kPaydate, date},
                             {col::payment::kAmount, "     25.00"},
                             {col::payment::kApplied, "      0.00"}});
  }

  // Replaces the frame's doctor and nothing else. A list that is already open has to be told
  // through doctorChanged().
  void logOn(const char* provider) {
    Record doctor;
    doctor.setString(String("DR") + String(provider), logondoctor::kKey);
    doctor.setString(String(provider), logondoctor::kProvider);
    d.frame().doctor = doctor;
  }

  PaymentListWindow* openList() {
    Record blank;
    return d.open<PaymentListWindow>(blank, 0);
  }

  // The payments the grid shows, top to bottom, by their references.
  std::vector<std::string> shown(PaymentListWindow* w) {
    // Without this the grid could be read before messages still queued by a click have been
    // handled.
    d.gui().pumpPending();
    auto* grid = static_cast<Table*>(w->gridTable);
    std::vector<std::string> keys;
    for (int row = 0; row < grid->rows; ++row) {
      Record& rec = grid->recordAt(row);
      // The grid can have more rows than there are payments; the first blank record ends the list.
      if (rec.isBlank()) break;
      keys.push_back(rec.getString(5).pText());
    }
    return keys;
  }

  // The mode doubles as the button's zero-based place among the group's children, so the mode
  // constants must follow the order of the buttons. A mode past the last child gives nullptr.
  static Window* radio(PaymentListWindow* w, int mode) {
    IterList iter;
    iter.pContainer = &w->modeGroup->childList();
    iter.init(1);
    int i = 0;
    while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
      if (i++ == mode) return child;
    }
    return nullptr;
  }

  // Builds the record a pick list would hand to acceptLookUp(). It is not stored in the insurer
  // table; the key has to equal a payment's payer for the grid to show anything.
  static Record insurer(const char* key, const char* code, const char* name) {
    Record rec;
    rec.setString(String(key), col::insuranc::kKey);
    rec.setString(String(code), col::insuranc::kCode);
    rec.setString(String(name), col::insuranc::kName);
    return rec;
  }

  DocumentHarness d;
  std::string patient;
};

using Keys = std::vector<std::string>;

TEST_F(PaymentList, ListsTheDoctorsPaymentsNewestFirstByPayer) {
  PaymentListWindow* w = openList();
  ASSERT_TRUE(w->gridTable && w->modeGroup);
  // P4 is of 10 March and P1 of 1 March. The parentheses around the braces keep the commas from
  // splitting the macro's arguments.
  EXPECT_EQ(shown(w), (Keys{"P4", "P3", "P2", "P1"})) << "the other doctor's payment is not listed";
  EXPECT_EQ(w->docuNumber(), 20800);
  Record first = static_cast<Table*>(w->gridTable)->recordAt(0);
  EXPECT_EQ(std::string(first.getString(8).pText()), "BROWN") << "the patient's name is joined";

  // P4 and P1 carry the payer 9999999999, P2 and P3 the two insurer keys, so two rows remain. The
  // document number changes with the mode, from 20800 to 20820.
  d.click(radio(w, PaymentListWindow::modePrivate));
  EXPECT_EQ(w->mode, PaymentListWindow::modePrivate);
  EXPECT_EQ(shown(w), (Keys{"P4", "P1"}));
  EXPECT_EQ(w->docuNumber(), 20820);

  d.click(radio(w, PaymentListWindow::modeAll));
  EXPECT_EQ(shown(w), (Keys{"P4", "P3", "P2", "P1"}));
}

TEST_F(PaymentList, InsuredAsksForTheInsurerOnceAndKeepsIt) {
  PaymentListWindow* w = openList();
  d.click(radio(w, PaymentListWindow::modeInsured));
  EXPECT_EQ(d.frame().lookUps, 1) << "no insurer chosen yet: the pick list opens at once";
  EXPECT_TRUE(w->insurerCodeEdit->isWindowEnabled());
  EXPECT_EQ(shown(w), Keys{}) << "an empty payer filter lists nothing";

  Record board = insurer(kWorkplace, "WSIB", "WORKPLACE SAFETY");
  // The accepted insurer's key becomes the payer filter: the workplace key matches P3 alone. The
  // document number tells this insurer (20830) from another one (20840).
  w->acceptLookUp(0x51000000L, board);
  EXPECT_EQ(shown(w), Keys{"P3"});
  EXPECT_EQ(DocumentHarness::text(w, 59), "WSIB");
  EXPECT_EQ(w->docuNumber(), 20830);
  Record other = insurer(kInsurer, "SUN", "SUN LIFE");
  w->acceptLookUp(0x51000000L, other);
  EXPECT_EQ(shown(w), Keys{"P2"});
  EXPECT_EQ(w->docuNumber(), 20840);

  // Leaving the insured mode empties and disables the code field, but the window still remembers
  // the insurer, which the way back shows.
  d.click(radio(w, PaymentListWindow::modeAll));
  EXPECT_EQ(DocumentHarness::text(w, 59), "");
  EXPECT_FALSE(w->insurerCodeEdit->isWindowEnabled());
  d.click(radio(w, PaymentListWindow::modeInsured));
  // The count is still the 1 of the first click: a second pick list would have made it 2.
  EXPECT_EQ(d.frame().lookUps, 1) << "the insurer chosen before is shown without asking";
  EXPECT_EQ(DocumentHarness::text(w, 59), "SUN");
  EXPECT_EQ(DocumentHarness::text(w, 60), "SUN LIFE");
  EXPECT_EQ(shown(w), Keys{"P2"});
}

TEST_F(PaymentList, AnotherDoctorLoggedOnSeesTheirOwnPayments) {
  PaymentListWindow* w = openList();
  logOn("023456");
  // The open window is reused: its rows change from the first doctor's four payments to P5 without
  // opening the list again.
  w->doctorChanged();
  EXPECT_EQ(shown(w), Keys{"P5"});
  List values = w->reportRecords();
  IterList iter;
  iter.pContainer = &values;
  iter.init(1);
  int count = 0;
  std::string last;
  while (auto* value = iter.getpObjectPostIterate(1)) {
    ++count;
    // Values of other types are counted but not read, so last ends as the final string among the
    // seven values.
    if (value->isA(ctString)) last = static_cast<String*>(value)->pText();
  }
  EXPECT_EQ(count, 7);
  EXPECT_EQ(last, "023456") << "the report is on the logged-on doctor";
}

TEST_F(PaymentList, AddAndADoubleClickOpenTheCashReceipt) {
  PaymentListWindow* w = openList();
  d.click(radio(w, PaymentListWindow::modePrivate));
  ASSERT_EQ(shown(w), (Keys{"P4", "P1"}));
  auto* grid = static_cast<Table*>(w->gridTable);
  // Rows count from zero here as in recordAt(), so row 1 is the second line, P1. The two pixels
  // added below put the click inside the cell instead of on its edge.
  const Rect second = grid->rowAndCol2Rect(1, 1);
  SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(second.x + 2, second.y + 2));
  d.gui().pumpPending();
  auto* receipt = dynamic_cast<CashReceiptDoc*>(documentOfType(CashReceiptDoc::kTypeId));
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->mode, tag::payment::kPayer) << "the receipt walks the list's own order";
  EXPECT_EQ(DocumentHarness::text(receipt, paymentrec::kRefNo), "P1");
  // The first receipt must be gone before Add is pressed, or documentOfType() could find it again
  // and the checks below would look at the wrong document.
  receipt->pDialog()->close();
  d.gui().pumpPending();

  d.press(w, Dialog::kAdd);
  receipt = dynamic_cast<CashReceiptDoc*>(documentOfType(CashReceiptDoc::kTypeId));
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->mode, 3);
  EXPECT_TRUE(receipt->getRecord().isBlank()) << "a new payment";
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace

namespace {

TEST_F(PaymentList, OpeningItAgainBringsTheOpenListForward) {
  Record none;
  // Opens the list through the frame's own route by document number, not through openList(), since
  // reuse of an open document is what is tested here.
  DocumentFrame::get().openDocument(doc::kPaymentList, none);
  d.gui().pumpPending();
  auto* first = dynamic_cast<PaymentListWindow*>(documentOfType(PaymentListWindow::kTypeId));
  ASSERT_NE(first, nullptr);
  DocumentFrame::get().openDocument(doc::kPaymentList, none);
  d.gui().pumpPending();
  // The same pointer alone would not rule out a second window behind the first. Closing the first
  // and then finding none of this type does.
  EXPECT_EQ(documentOfType(PaymentListWindow::kTypeId), first);
  first->pDialog()->close();
  d.gui().pumpPending();
  EXPECT_EQ(documentOfType(PaymentListWindow::kTypeId), nullptr) << "no second list was made";
}

}  // namespace
