/*
 * Shows the logged-on doctor's payments in a grid, narrowed by payer. A click on the radio group
 * runs selectMode, which sets mode, payerFilter, fragment and gridIndex; applyFilter then puts the
 * last three and the provider number on the grid's view and moves the table to the start. A pick
 * from the insurer list and a change of doctor end in applyFilter too. gridIndexNumber and
 * gridNodeRecord give out the same members, so the grid's set-up and its later filtering agree.
 */
#include "app/accounts/PaymentListWindow.h"

#include "app/accounts/AccountTexts.h"
#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PaymentLayout.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/reference/InsurerChoice.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Long.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarPanel = 14;
constexpr int kModeGroup = 20;
constexpr int kInsurerGroup = 21;
// Both insurer edits carry this code in their style, and acceptLookUp compares against it to tell
// an insurer pick from other look-ups.
constexpr unsigned long kInsurerLookUp = 0x51000000UL;
constexpr const char* kWorkplaceInsurer = "1111111111";
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;

// Fields of the form's record: the insurer chosen.
namespace formrec {
constexpr int kInsurerCode = 59;
constexpr int kInsurerName = 60;
}  // namespace formrec

// Fields of the grid's record.
namespace listrec {
constexpr int kPaymentKey = 0;
constexpr int kProvider = 1;
constexpr int kPatient = 2;
constexpr int kPayer = 3;
constexpr int kPayDate = 4;
constexpr int kRefNo = 5;
constexpr int kAmount = 6;
constexpr int kApplied = 7;
constexpr int kSurname = 8;
constexpr int kFirstName = 9;
}  // namespace listrec

// A Field takes its window member as a pointer to a member of Object. The cast holds only while
// that pointer is used on a PaymentListWindow, which is why the fields are given this along with
// it.
Window* Object::* member(Window* PaymentListWindow::* m) { return static_cast<Window* Object::*>(m); }

String providerNumber() { return DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider); }

void showEditText(Window* edit, const String& text) {
  if (edit) edit->setWindowText(text.pText());
}

}  // namespace

// gridIndex gets the date index before initDocument, so gridIndexNumber has a valid index to hand
// out from the start. The callback is attached after the first button is checked, so that check
// does not run selectMode; the constructor calls applyFilter itself.
PaymentListWindow::PaymentListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 343), accounttexts::kPaymentListTitle, kSideBarPanel, 0, initial, hidden),
      gridIndex(tag::payment::kDate) {
  initDocument(1);
  if (modeGroup) {
    modeGroup->setCheckAt(modeAll, 1);
    modeGroup->insertCallBack(CallBack(&PaymentListWindow::selectMode, this, evClicked));
  }
  applyFilter();
}

int PaymentListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// In insured mode the number depends on the insurer too: kWorkplaceInsurer gives 20830, and any
// other key, also the empty one before an insurer is picked, gives 20840.
int PaymentListWindow::docuNumber() {
  switch (mode) {
    case modeAll: return 20800;
    case modePrivate: return 20820;
    default: return payerFilter == kWorkplaceInsurer ? 20830 : 20840;
  }
}

// The parameters of a report on the list: every payment date, the payer
// and the doctor.
List PaymentListWindow::reportRecords() {
  // The date range runs from the blank date to today. In mode All the payer goes out as an empty
  // string, because selectMode empties payerFilter.
  List values(1);
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String());
  values.insert(new String(payerFilter));
  values.insert(new String());
  values.insert(new String());
  values.insert(new String(providerNumber()));
  return values;
}

void PaymentListWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (static_cast<unsigned long>(lookUpCode) != kInsurerLookUp) return;
  insurerchoice::take(chosen, insurerKey, insurerCode, insurerName, insurerCodeEdit, insurerNameEdit);
  // The filter is copied after take, which is handed the insurer members to fill. The fragment and
  // index stay as selectMode left them.
  payerFilter = insurerKey;
  applyFilter();
}

void PaymentListWindow::doctorChanged() { applyFilter(); }

void PaymentListWindow::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kCashReceipt, blank, 3);
  e.handled = 1;
}

// The cash receipt walks the payments in the list's own index, from the
// row double-clicked.
void PaymentListWindow::gridDoubleClick(Event& e) {
  // Marked handled before the test, so the double click is consumed even when there is no grid
  // table.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  DocumentFrame::get().openDocument(doc::kCashReceipt, row, gridIndex);
}

void PaymentListWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Point at(167, 10);
  // White text makes the label look disabled outside insured mode. The colour is set back to black
  // afterwards, so that later drawing does not inherit it.
  dialog->textColor(mode == modeInsured ? kBlack : kWhite);
  dialog->labelOut(at, "Insurer");
  dialog->textColor(kBlack);
}

Rect PaymentListWindow::gridInsets() { return Rect(-3, 31, 5, 34); }

// Cancel, Add, First, Prior, Next and Last.
long PaymentListWindow::buttonSet() { return static_cast<long>(0x50078000UL); }

void PaymentListWindow::makeFields(Array& fields) {
  CallBack none;
  Attr modes(nullptr, Rect(4, 4, 155, 25), String());
  fields.insert(new Field(modes, none, static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagRegionFocus), 0, ctGroup, 0, kModeGroup, this,
                          member(&PaymentListWindow::modeGroup)));
  // The order must follow enum Mode, because selectMode takes the checked button's position as the
  // mode: Private is second, position 1, modePrivate.
  const struct {
    const char* caption;
    Rect rect;
  } radios[] = {{"All", Rect(4, 6, 33, 17)}, {"Private", Rect(39, 6, 55, 17)}, {"Insured", Rect(95, 6, 55, 17)}};
  for (const auto& r : radios) {
    Attr radio(nullptr, r.rect, String(r.caption));
    fields.insert(new Field(radio, none, Field::kindNone, 0, ctRadioButton, kModeGroup));
  }
  Attr insurer(nullptr, Rect(162, 4, 248, 25), String());
  fields.insert(new Field(insurer, none, Field::kindNone, 0, ctGroup, 0, kInsurerGroup, this,
                          member(&PaymentListWindow::insurerGroup)));
  // The edits start disabled because the window opens in mode All; selectMode passes them to
  // resetEdits with 1 for insured mode and 0 otherwise.
  const long insurerStyle =
      static_cast<long>(kInsurerLookUp | Field::flagAutoLookUp | Field::flagDisabled | Field::kindTextAlt);
  Attr code(nullptr, Rect(50, 3, 50, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(code, none, insurerStyle, formrec::kInsurerCode, ctEdit, kInsurerGroup, 0, this,
                          member(&PaymentListWindow::insurerCodeEdit)));
  Attr name(nullptr, Rect(103, 3, 141, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(name, none, insurerStyle, formrec::kInsurerName, ctEdit, kInsurerGroup, 0, this,
                          member(&PaymentListWindow::insurerNameEdit)));
  addRecordGrid(fields, this, Rect(4, 32, 406, 240), 0xE8000000UL, Field::kindNone);
}

// The order matters: makeGridLinks refers to the tables by position, 0 for payments and 1 for
// patients.
void PaymentListWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kPayment)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

// The index is the one applyFilter puts on the view.
void PaymentListWindow::gridIndexNumber(int& index) { index = gridIndex; }

// Must fill the same fields as applyFilter, or the grid would be set up on one selection and
// filtered on another.
void PaymentListWindow::gridNodeRecord(Record& node, int& nodeFragment) {
  node.setString(providerNumber(), listrec::kProvider);
  node.setString(payerFilter, listrec::kPayer);
  nodeFragment = fragment;
}

void PaymentListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, 0, {
      {"Date", listrec::kPayDate, 60, Field::kindDate, false},
      {"Ref#", listrec::kRefNo, 63, Field::kindTextAlt, false},
      {"Amount", listrec::kAmount, 60, Field::kindTextAlt, true},
      {"Applied", listrec::kApplied, 60, Field::kindTextAlt, true},
      {"Surname", listrec::kSurname, 93, Field::kindTextAlt, false},
      {"First", listrec::kFirstName, 65, Field::kindTextAlt, false},
  });
}

// Provider and payer have no grid column but must stay linked, since the node record selects the
// rows by these two fields.
void PaymentListWindow::makeGridLinks(List& links) {
  constexpr long kChar = Link::linkCharacter;
  links.insert(new Link(listrec::kPaymentKey, kChar, col::payment::kPaykey, 0, 0));
  links.insert(new Link(listrec::kProvider, 0x10000008, col::payment::kProvider, 0, 0));
  links.insert(new Link(listrec::kProvider, 0x8000108, col::payment::kProvider, 0, 0));
  links.insert(new Link(listrec::kPatient, 0x400008, col::payment::kPatkey, 0, 0));
  links.insert(new Link(listrec::kPayer, 0x8000008, col::payment::kPayer, 0, 1));
  links.insert(new Link(listrec::kPayDate, Link::linkDate, col::payment::kPaydate, 0, 0));
  links.insert(new Link(listrec::kRefNo, kChar, col::payment::kRefno, 0, 0));
  links.insert(new Link(listrec::kAmount, kChar, col::payment::kAmount, 0, 0));
  links.insert(new Link(listrec::kApplied, kChar, col::payment::kApplied, 0, 0));
  links.insert(new Link(listrec::kSurname, kChar, col::patient::kSurname, 1, 0));
  links.insert(new Link(listrec::kFirstName, kChar, col::patient::kFirstname, 1, 0));
}

// A negative order walks the index backwards, which puts the newest date first.
void PaymentListWindow::gridDirection(int& order) { order = -1; }

// Assumes a single payer first (fragment 1, payer index) and lets mode All override it with
// fragment 0, the date index and an empty payer. Private takes payerkey::kPrivate; Insured takes
// the key of the last insurer picked.
void PaymentListWindow::selectMode(Event& e) {
  e.handled = 0;
  mode = modeGroup ? modeGroup->getCheckAt() : modeAll;
  insurerchoice::resetEdits(insurerCodeEdit, insurerNameEdit, mode == modeInsured ? 1 : 0, insurerGroup, dialog);
  fragment = 1;
  gridIndex = tag::payment::kPayer;
  if (mode == modePrivate) payerFilter = String(payerkey::kPrivate);
  if (mode == modeInsured) {
    // The insurer picked stays in the members while another mode is shown, so coming back to
    // Insured restores it without a new pick.
    showEditText(insurerCodeEdit, insurerCode);
    showEditText(insurerNameEdit, insurerName);
    payerFilter = insurerKey;
    // With no insurer picked yet, the grid is filtered on the empty key and the pick list is
    // requested at once. The focus is moved first, as the request itself names no field. A pick
    // comes back through acceptLookUp, which filters again.
    if (insurerCode.length() == 0 && insurerCodeEdit) {
      insurerCodeEdit->setFocus();
      applyFilter();
      Event request;
      DocumentFrame::get().lookUp(request);
      return;
    }
  }
  if (mode == modeAll) {
    fragment = 0;
    gridIndex = tag::payment::kDate;
    payerFilter = String();
  }
  applyFilter();
}

// The view is set even without a grid table; only the repositioning needs one. Selected records
// are cleared and the table goes to its beginning because both belonged to the previous selection.
void PaymentListWindow::applyFilter() {
  gridVue.body()->nodeFragment = fragment;
  gridVue.body()->indexNumber = gridIndex;
  Record node;
  node.setString(providerNumber(), listrec::kProvider);
  node.setString(payerFilter, listrec::kPayer);
  gridVue.setNodeRecord(node);
  if (!gridTable) return;
  gridTable->clearSelectRecords();
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
}
