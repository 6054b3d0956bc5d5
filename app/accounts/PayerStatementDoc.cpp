/*
 * Shows a patient's account with one payer as a grid of claim and payment lines, with totals above
 * it. A new payer, insurer, patient or doctor leads to refreshStatement, which points the grid at
 * the new node, clears the totals and arms an idle callback. sumNextLine then reads one line at
 * each idle event and adds it to the totals kept in members, until finishStatement shows them. The
 * grid's rows are formatted separately, by fillStatementRow. payerKey, gridFragment and gridIndex
 * tie the parts together: they have to suit the chosen payer before refreshStatement runs.
 */
#include "app/accounts/PayerStatementDoc.h"

#include <windows.h>

#include "app/accounts/AccountTexts.h"
#include "app/accounts/CashReceiptDoc.h"
#include "app/accounts/PaymentLayout.h"
#include "app/accounts/rules/StatementTotals.h"
#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimLayout.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/documents/SetupLayout.h"
#include "app/patients/PayerKeys.h"
#include "app/reference/InsurerChoice.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace acc = kvo::accounts;

constexpr int kSideBarButton = 6;
constexpr int kTotalsGroup = 21;
constexpr int kPayerGroup = 22;
constexpr int kInsurerGroup = 23;
constexpr unsigned long kInsurerLookUp = 0x41000000UL;
constexpr unsigned long kPatientLookUp = 0x20000000UL;
constexpr const char* kWorkplaceInsurer = "1111111111";
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;

// Fields of the statement line, the grid's record.
namespace line {
constexpr int kStmtKey = 0;
constexpr int kDoctor = 1;
// The patient, payer and account are also read by their bare numbers 2, 3 and 4 in
// CashReceiptDoc::nodeRecord, which receives this record from gridDoubleClick, so these cannot be
// renumbered here alone.
constexpr int kPatient = 2;
constexpr int kPayer = 3;
constexpr int kAccount = 4;
constexpr int kSource = 5;
constexpr int kProvider = 6;
constexpr int kItemDate = 7;
constexpr int kIsPayment = 8;
constexpr int kRefNo = 9;
constexpr int kAmount = 10;
constexpr int kPaid = 11;
constexpr int kAdjust = 12;
constexpr int kSurname = 13;
constexpr int kFirstName = 14;
// Filled for display only.
constexpr int kType = 15;
constexpr int kShownAmount = 16;
constexpr int kShownOpen = 17;
constexpr int kShownAdjust = 18;
}  // namespace line

Window* Object::* member(Window* PayerStatementDoc::* m) { return static_cast<Window* Object::*>(m); }

String providerNumber() { return DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider); }

void showEditText(Window* edit, const String& text) {
  if (edit) edit->setWindowText(text.pText());
}

// Amounts are kept as text in the record; this makes a number of them and amountText makes text
// again.
long cents(Record& rec, int field) { return rec.getString(field).valueLong(); }

// Both the totals and the grid rows are computed from this one conversion, so they start from the
// same values.
acc::StatementLine statementLine(Record& rec) {
  acc::StatementLine l;
  l.isPayment = rec.getLong(line::kIsPayment) != 0;
  l.amount = cents(rec, line::kAmount);
  l.paid = cents(rec, line::kPaid);
  l.adjust = cents(rec, line::kAdjust);
  l.itemDay = rec.getLong(line::kItemDate);
  return l;
}

// long has 32 bits on Windows, so the amount must lie within 2,147,483,647 either way to survive
// the cast.
String amountText(std::int64_t amount) { return String().decimal(static_cast<long>(amount)); }

}  // namespace

// payerKey starts as the ministry's to agree with the radio button checked below. That check is
// made before selectPayer is attached, so it cannot start a payer change of its own.
PayerStatementDoc::PayerStatementDoc(Record& initial, int hidden)
    : PatientSubList(accounttexts::kPayerStatementTitle, kSideBarButton, initial, hidden, Rect(0, 0, 420, 343)),
      payerKey(payerkey::kMinistry) {
  initDocument(1);
  if (gridTable) gridTable->insertCallBack(CallBack(&PayerStatementDoc::fillStatementRow, this, evShowField));
  openProvinceView();
  if (payerGroup) {
    payerGroup->setCheckAt(payerHealthPlan, 1);
    payerGroup->insertCallBack(CallBack(&PayerStatementDoc::selectPayer, this, evClicked));
  }
}

// The application holds the idle callback, so it has to be emptied here or the next idle event
// would call into a destroyed object.
PayerStatementDoc::~PayerStatementDoc() { disarmStatementIdle(); }

int PayerStatementDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

int PayerStatementDoc::docuNumber() {
  switch (payerSelection) {
    case payerHealthPlan: return 40810;
    case payerPrivate: return 40820;
    default: return payerKey == kWorkplaceInsurer ? 40830 : 40840;
  }
}

// The parameters of a report on the statement: every date up to today, the
// patient, the doctor and, but for a private account, the payer.
List PayerStatementDoc::reportRecords() {
  List values(1);
  const String patient = getRecord().getString(0);
  // With no patient the list stays empty. trim is given a copy, as the untrimmed key is what goes
  // into the report.
  if (!String(patient).trim().length()) return values;
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String(patient));
  values.insert(new String(providerNumber()));
  // A private report thus has four parameters and the others five, with the payer last.
  if (payerSelection != payerPrivate) values.insert(new String(payerKey));
  return values;
}

// The patient's insurers, chosen without a list while a patient change
// picks the insurer again.
void PayerStatementDoc::lookUpNode(long lookUpCode, Record& node) {
  const auto code = static_cast<unsigned long>(lookUpCode);
  if (code == kInsurerLookUp) {
    node.setString(getRecord().getString(0), 0);
    node.setLong(quietLookUp, 1);
  } else if (code == kPatientLookUp) {
    PatientDoc::lookUpNode(lookUpCode, node);
  }
}

// payerKey has to follow insurerKey because refreshStatement builds its node from payerKey alone.
void PayerStatementDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (static_cast<unsigned long>(lookUpCode) != kInsurerLookUp) return;
  insurerchoice::take(chosen, insurerKey, insurerCode, insurerName, insurerCodeEdit, insurerNameEdit);
  payerKey = insurerKey;
  refreshStatement();
}

// The provider number is part of the grid's node, so another doctor means a new node and new
// totals.
void PayerStatementDoc::doctorChanged() { refreshStatement(); }

void PayerStatementDoc::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kCashReceipt, blank, 3);
  e.handled = 1;
}

// The health plan and private keys do not depend on the patient, so a refresh is enough for them.
// An insurer does, so selectPayer runs again to ask for it, and it ends in refreshStatement
// itself.
void PayerStatementDoc::beforeShowRecord(Event&) {
  if (payerSelection != payerInsured) {
    refreshStatement();
    return;
  }
  // lookUpNode copies this flag into the look-up's node, so it must be set before selectPayer asks
  // and cleared afterwards, or a later click on Insured would be quiet too.
  quietLookUp = 1;
  Event none;
  selectPayer(none);
  quietLookUp = 0;
}

void PayerStatementDoc::refresh(Event& e) {
  refreshStatement();
  e.handled = 1;
}

// A payment line opens the cash receipt on the payments of the line's
// account or of its patient with its payer; a claim line the claim on the
// same walk.
void PayerStatementDoc::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // Field 0 held the line's own statement key; the opened document needs the key of the payment or
  // claim behind the line instead.
  row.setString(row.getString(line::kSource), 0);
  const bool isPrivate = payerSelection == payerPrivate;
  if (row.getLong(line::kIsPayment)) {
    // These are the walks of CashReceiptDoc::nodeRecord: 5 takes the account from field 4, while 4
    // takes the patient from field 2 and the payer from field 3.
    DocumentFrame::get().openDocument(doc::kCashReceipt, row, isPrivate ? 5 : 4);
    return;
  }
  DocumentFrame::get().openDocument(doc::kClaim, row, isPrivate ? claimwalk::kByAccount : claimwalk::kByPatientPayer, ClaimDoc::kNoStatus);
}

// The totals' labels are black: white on the form's grey is too pale to
// read. "Insurer" stays white, as greyed, until Insured is chosen.
void PayerStatementDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const struct {
    const char* text;
    int x, y;
    long colour;
  } labels[] = {
      {"Claims", 8, 80, kBlack},
      {"Payments", 141, 80, kBlack},
      {"Adjustments", 277, 80, kBlack},
      {"Y.T.D.", 8, 102, kBlack},
      {"Closing Balance", 256, 102, kBlack},
      {"Insurer", 193, 130, payerSelection == payerInsured ? kBlack : kWhite},
  };
  for (const auto& l : labels) {
    dialog->textColor(l.colour);
    Point at(l.x, l.y);
    dialog->labelOut(at, l.text);
  }
  dialog->textColor(kBlack);
}

// The 152 clears the payer and insurer groups, which end at 124 + 25 = 149.
Rect PayerStatementDoc::gridInsets() { return Rect(-4, 152, 6, 155); }

void PayerStatementDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  CallBack none;
  // The totals and the insurer are written by this document alone: their
  // edits show no field of the form's record.
  const long total = static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagDisabled);
  const long insurer = static_cast<long>(0x41480001UL);
  struct Control {
    ClassType type;
    int group;
    Rect rect;
    long fieldStyle;
    long attrStyle;
    const char* caption;
    Window* PayerStatementDoc::* bound;
    int ownGroup;
  };
  // The radio buttons must stay in the order health plan, Private, Insured, since selectPayer
  // casts the checked position straight to payerSelection.
  const Control controls[] = {
      {ctGroup, 0, Rect(4, 74, 406, 47), Field::kindNone, 0, nullptr, nullptr, kTotalsGroup},
      {ctEdit, kTotalsGroup, Rect(50, 3, 65, 19), total, ES_RIGHT, nullptr, &PayerStatementDoc::claimsEdit, 0},
      {ctEdit, kTotalsGroup, Rect(190, 3, 65, 19), total, ES_RIGHT, nullptr, &PayerStatementDoc::paymentsEdit, 0},
      {ctEdit, kTotalsGroup, Rect(337, 3, 65, 19), total, ES_RIGHT, nullptr, &PayerStatementDoc::adjustEdit, 0},
      {ctEdit, kTotalsGroup, Rect(50, 25, 65, 19), total, ES_RIGHT, nullptr, &PayerStatementDoc::ytdEdit, 0},
      {ctEdit, kTotalsGroup, Rect(337, 25, 65, 19), total, ES_RIGHT, nullptr, &PayerStatementDoc::balanceEdit, 0},
      {ctGroup, 0, Rect(4, 124, 180, 25), static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagRegionFocus), 0, nullptr,
       &PayerStatementDoc::payerGroup, kPayerGroup},
      {ctRadioButton, kPayerGroup, Rect(4, 6, 55, 17), Field::kindNone, 0, "HCP ...", nullptr, 0},
      {ctRadioButton, kPayerGroup, Rect(60, 6, 55, 17), Field::kindNone, 0, "Private", nullptr, 0},
      {ctRadioButton, kPayerGroup, Rect(118, 6, 55, 17), Field::kindNone, 0, "Insured", nullptr, 0},
      {ctGroup, 0, Rect(187, 124, 223, 25), Field::kindNone, 0, nullptr, &PayerStatementDoc::insurerGroup,
       kInsurerGroup},
      {ctEdit, kInsurerGroup, Rect(46, 3, 40, 19), insurer, ES_AUTOHSCROLL, nullptr,
       &PayerStatementDoc::insurerCodeEdit, 0},
      {ctEdit, kInsurerGroup, Rect(89, 3, 130, 19), insurer, ES_AUTOHSCROLL, nullptr,
       &PayerStatementDoc::insurerNameEdit, 0},
  };
  for (const Control& c : controls) {
    Attr attr(nullptr, c.rect, String(c.caption ? c.caption : ""), 0, c.attrStyle);
    fields.insert(new Field(attr, none, c.fieldStyle, 0, c.type, c.group, c.ownGroup, c.bound ? this : nullptr,
                            c.bound ? member(c.bound) : nullptr));
  }
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), 0xD8000000UL, Field::kindNone);
}

// makeGridLinks names these by position: 0 is the statement item, 1 the patient.
void PayerStatementDoc::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kPayxclai)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

// This suits the health plan and insurers; for a private account selectPayer puts the account
// index in gridIndex, and refreshStatement hands it to gridVue.
void PayerStatementDoc::gridIndexNumber(int& index) { index = tag::payxclai::kPatpayer; }

void PayerStatementDoc::gridDirection(int& order) { order = -1; }

// Type, Amount, Open and Adjust show the fields that fillStatementRow computes, not the stored
// ones, so without that callback these four columns would have nothing to show.
void PayerStatementDoc::makeGridFields(Array& columns) {
  addGridColumns(columns, 0, {
      {"Type", line::kType, 54, Field::kindDisplay, false},
      {"Date", line::kItemDate, 60, Field::kindDate, false},
      {"Claim/Ref#", line::kRefNo, 63, Field::kindTextAlt, false},
      {"Amount", line::kShownAmount, 60, Field::kindDisplay, true},
      {"Open", line::kShownOpen, 60, Field::kindDisplay, true},
      {"First", line::kFirstName, 74, Field::kindTextAlt, false},
      {"Surname", line::kSurname, 100, Field::kindTextAlt, false},
      {"Adjust", line::kShownAdjust, 60, Field::kindDisplay, true},
  });
}

void PayerStatementDoc::makeGridLinks(List& links) {
  namespace px = col::payxclai;
  constexpr long kChar = Link::linkCharacter;
  // The provider, patient and payer rows flagged 0x10000008 are numbered 0, 1 and 2 and match
  // fragment 0; the provider and account rows with 0x8000000 set are numbered 0 and 1 and match
  // fragment 1. selectPayer has to pair each fragment with the index that has those keys.
  linkrows::add(links, {
      {line::kStmtKey, kChar, px::kStmtkey, 0, 0},
      {line::kProvider, 0x10000008, px::kProvider, 0, 0},
      {line::kProvider, 0x8000108, px::kProvider, 0, 0},
      {line::kDoctor, kChar, px::kDoctor, 0, 0},
      {line::kPatient, 0x10000008, px::kPatkey, 0, 1},
      {line::kPatient, 0x400108, px::kPatkey, 0, 0},
      {line::kPayer, 0x10000008, px::kPayer, 0, 2},
      {line::kAccount, 0x8000008, px::kAccount, 0, 1},
      {line::kSource, kChar, px::kSourcekey, 0, 0},
      {line::kItemDate, Link::linkDate, px::kItemdate, 0, 0},
      {line::kIsPayment, Link::linkLogical, px::kIspayment, 0, 0},
      {line::kRefNo, kChar, px::kRefno, 0, 0},
      {line::kAmount, kChar, px::kAmount, 0, 0},
      {line::kPaid, kChar, px::kPaid, 0, 0},
      {line::kAdjust, kChar, px::kAdjust, 0, 0},
      {line::kSurname, kChar, col::patient::kSurname, 1, 0},
      {line::kFirstName, kChar, col::patient::kFirstname, 1, 0},
  });
}

void PayerStatementDoc::refreshStatement() {
  gridVue.body()->nodeFragment = gridFragment;
  gridVue.body()->indexNumber = gridIndex;
  const String patient = shownPatientKey();
  Record node;
  // One node serves both fragments. The patient key also goes in as the account because a private
  // payment's account is its patient's key, as CashReceiptDoc::validateRecord stores it.
  node.setString(providerNumber(), line::kProvider);
  node.setString(patient, line::kPatient);
  node.setString(payerKey, line::kPayer);
  node.setString(patient, line::kAccount);
  gridVue.setNodeRecord(node);
  if (gridTable) {
    gridTable->clearSelectRecords();
    gridTable->doTableMove(Table::kMoveBegin);
    gridTable->updateWindow(nullptr, 1, 1);
  }
  for (Window* edit : {claimsEdit, adjustEdit, ytdEdit, paymentsEdit, balanceEdit}) showEditText(edit, String());
  claimsTotal = adjustTotal = ytdTotal = paymentsTotal = balanceTotal = 0;
  // A blank line makes sumNextLine start from the first line again. The member shares its name
  // with the namespace, but before :: only namespaces and types are looked up, so line::kProvider
  // still means the field number.
  line = Record();
  // A refresh may come while an earlier sum is still running. Were the old callback left armed,
  // two would advance the same line and totals.
  disarmStatementIdle();
  Window** applic = Qel::pApplic();
  if (applic && *applic) {
    idleCallBack = (*applic)->insertCallBack(CallBack(&PayerStatementDoc::sumNextLine, this, evIdle));
  }
  Qel::onIdle = 1;
}

// Reads a single line per idle event, so a long statement does not hold up the window. A statement
// of three lines takes four calls: three add a line and the fourth finds the end. An empty one
// finishes on the first call with zero totals.
void PayerStatementDoc::sumNextLine(Event&) {
  if (line.isBlank()) {
    line = gridVue.goBeg();
  } else {
    // goOffSet takes the step by reference; a step that comes back as 0 means there was no further
    // line.
    int one = 1;
    line = gridVue.goOffSet(line, one, 0);
    if (!one) line = Record();
  }
  if (line.isBlank()) {
    finishStatement();
    return;
  }
  accumulateStatementLine();
}

void PayerStatementDoc::accumulateStatementLine() {
  // Filled by position, so the order here must follow that of StatementTotals. The members are
  // copied in and out on each call because the sum is spread over many idle events.
  acc::StatementTotals totals{claimsTotal, paymentsTotal, adjustTotal, ytdTotal, balanceTotal};
  const long yearEnd = DocumentFrame::get().setupRecord().getLong(SetupLayout::kYearEnd);
  // The cast holds only while payerSelection and acc::PayerChoice number the payers alike.
  acc::accumulateStatementLine(totals, statementLine(line), static_cast<acc::PayerChoice>(payerSelection), yearEnd);
  claimsTotal = static_cast<long>(totals.claims);
  paymentsTotal = static_cast<long>(totals.payments);
  adjustTotal = static_cast<long>(totals.adjustments);
  ytdTotal = static_cast<long>(totals.yearToDate);
  balanceTotal = static_cast<long>(totals.balance);
}

// The edits stay empty while the sum runs, so a partial total is never shown. Disarming matters
// here: line is blank again, and another idle call would start the sum over from the first line.
void PayerStatementDoc::finishStatement() {
  disarmStatementIdle();
  showEditText(claimsEdit, amountText(claimsTotal));
  showEditText(adjustEdit, amountText(adjustTotal));
  showEditText(ytdEdit, amountText(ytdTotal));
  showEditText(paymentsEdit, amountText(paymentsTotal));
  showEditText(balanceEdit, amountText(balanceTotal));
}

// Empties the callback instead of deleting it, since it stays in the application's list and may be
// the very one now running, as when finishStatement calls this. A null idleCallBack means nothing
// is armed, so calling it twice does nothing more.
void PayerStatementDoc::disarmStatementIdle() {
  if (!idleCallBack) return;
  idleCallBack->pObject = nullptr;
  idleCallBack->memberFunction = nullptr;
  idleCallBack = nullptr;
}

void PayerStatementDoc::selectPayer(Event& e) {
  e.handled = 0;
  payerSelection = static_cast<std::int16_t>(payerGroup ? payerGroup->getCheckAt() : payerHealthPlan);
  // Resets the insurer edits for each choice, so the Insured case below has to refill them
  // afterwards.
  insurerchoice::resetEdits(insurerCodeEdit, insurerNameEdit, payerSelection == payerInsured ? 1 : 0, insurerGroup,
                            dialog);
  // The default is the walk by patient and payer, shared by the health plan and insurers, which
  // differ only in payerKey. Private alone switches to the account walk.
  gridFragment = 0;
  gridIndex = static_cast<std::int16_t>(tag::payxclai::kPatpayer);
  switch (payerSelection) {
    case payerHealthPlan:
      payerKey = String(payerkey::kMinistry);
      break;
    case payerPrivate:
      gridFragment = 1;
      gridIndex = static_cast<std::int16_t>(tag::payxclai::kAccount);
      payerKey = String(payerkey::kPrivate);
      break;
    default: {
      showEditText(insurerCodeEdit, insurerCode);
      showEditText(insurerNameEdit, insurerName);
      // Set before the look-up is asked for: if acceptLookUp runs inside that call, its new
      // payerKey must not be overwritten. If no insurer is chosen, the refresh below uses the
      // previous one.
      payerKey = insurerKey;
      if (insurerCodeEdit) insurerCodeEdit->setFocus();
      Event request;
      DocumentFrame::get().lookUp(request);
      break;
    }
  }
  refreshStatement();
}

// The event's lParam carries the row's record, which is changed in place. Only the display fields
// are written, so the stored amounts that gridDoubleClick and the totals rely on stay as they were
// read.
void PayerStatementDoc::fillStatementRow(Event& e) {
  auto* row = reinterpret_cast<Record*>(e.lParam);
  if (!row) return;
  const bool isPayment = row->getLong(line::kIsPayment) != 0;
  row->setString(String(isPayment ? accounttexts::kPaymentLine : accounttexts::kClaimLine, 1), line::kType);
  const acc::StatementShown shown = acc::shownLine(statementLine(*row));
  row->setString(amountText(shown.amount), line::kShownAmount);
  row->setString(amountText(shown.open), line::kShownOpen);
  row->setString(amountText(shown.adjust), line::kShownAdjust);
}
