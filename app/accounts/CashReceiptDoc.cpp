/*
 * Edits one payment at a time: the frame's record events arrive in the overrides here, which fill,
 * check and save the form. The payer type group drives much of it, deciding whether the insurer
 * edits are live, which payer and account validateRecord stores and what rememberInsurer keeps for
 * the next new payment. The walk number in mode picks both the index and the node that limit which
 * payments are shown. Saves and deletes queue the payment's before and after records with the
 * frame's AccountChanges, when there is one. The window pointers are bound through the table in
 * makeFields and start null.
 */
#include "app/accounts/CashReceiptDoc.h"

#include "app/accounts/AccountTexts.h"
#include "app/accounts/PaymentApplier.h"
#include "app/accounts/PaymentLayout.h"
#include "app/accounts/rules/TypedAmount.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LinkRows.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

namespace pr = paymentrec;

constexpr int kSideBarPanel = 13;
constexpr int kDoctorGroup = 21;
constexpr int kManualGroup = 22;
constexpr int kPayerTypeGroup = 23;
constexpr int kInsurerGroup = 24;
constexpr int kPaymentGroup = 25;
constexpr int kHeaderGroup = 20;
constexpr unsigned long kInsurerLookUp = 0x42000000UL;
constexpr unsigned long kPatientLookUp = 0x20000000UL;
constexpr const char* kWorkplaceInsurer = "1111111111";
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;
constexpr int kOutOfSight = -10000;

// Fields of the form past the payment layout's own.
namespace rf {
constexpr int kDoctorSurname = 43;
constexpr int kDoctorAlias = 44;
constexpr int kDoctorProvider = 45;
constexpr int kStmtIsPayment = 54;
constexpr int kInsurerCode = 59;
constexpr int kInsurerName = 60;
}  // namespace rf

// Turns a pointer to one of this class's members into the base-class form that Field takes. It may
// be used only with an object that really is a CashReceiptDoc, as makeFields does by passing this.
Window* Object::* member(Window* CashReceiptDoc::* m) { return static_cast<Window* Object::*>(m); }

Record doctorRecord() { return DocumentFrame::get().doctorRecord(); }

String trimmed(String text) { return text.trim(); }

void showEditText(Window* edit, const String& text) {
  if (edit) edit->setWindowText(text.pText());
}

// A missing edit counts as empty, and so does one holding only blanks, so validateRecord asks for
// an insurer in both cases.
bool isEmptyText(Window* edit) { return !edit || trimmed(edit->getWindowText()).length() == 0; }

}  // namespace

// mode is set before the body runs because nodeRecord and indexNumber read it. The window pointers
// start null and are tested after initDocument, so a callback goes only on a control that exists.
CashReceiptDoc::CashReceiptDoc(int walk, Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 185), accounttexts::kCashReceiptTitle, kSideBarPanel, 0, initial, hidden),
      mode(static_cast<std::int16_t>(walk)) {
  initDocument(1);
  if (noteButton) noteButton->insertCallBack(CallBack(&CashReceiptDoc::zoomNote, this, evClicked));
  openProvinceView();
  if (payerTypeGroup) {
    // Checked before the callback is attached, so this first setting cannot run selectPayerType.
    payerTypeGroup->setCheckAt(payerType, 1);
    payerTypeGroup->insertCallBack(CallBack(&CashReceiptDoc::selectPayerType, this, evClicked));
  }
  if (manualApplyBox) manualApplyBox->insertCallBack(CallBack(&CashReceiptDoc::manualApplyClicked, this, evClicked));
  afterCreate();
}

CashReceiptDoc::~CashReceiptDoc() = default;

int CashReceiptDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// The payer type comes from the radio group but the insurer from the record: private gives 30820,
// the insurer keyed 1111111111 gives 30830 and other insurers 30840.
int CashReceiptDoc::docuNumber() {
  if (payerType == payerPrivate) return 30820;
  return trimmed(getRecord().getString(pr::kPayer)) == kWorkplaceInsurer ? 30830 : 30840;
}

// Gives the patient key and then the payment key, in that order; a blank record gives a single
// empty string instead, so the list is never empty.
List CashReceiptDoc::reportRecords() {
  List values(1);
  Record rec = getRecord();
  if (rec.isBlank()) {
    values.insert(new String());
    return values;
  }
  values.insert(new String(rec.getString(pr::kPaymentPatient)));
  values.insert(new String(rec.getString(pr::kPaymentKey)));
  return values;
}

// Fills the node for the current walk; the provider is set in each case. Walks 2, 4 and 5 read the
// opener's record by the field numbers of the payer statement's line: 2 is the patient, 3 the
// payer, 4 the account. A private payment line opened from the statement, for example, arrives as
// walk 5 and gives fragment 3 with the account from field 4. An unknown walk returns before
// formVue is touched.
void CashReceiptDoc::nodeRecord(Record& node, int& fragment) {
  node.setString(doctorRecord().getString(logondoctor::kProvider), pr::kProvider);
  int suffix = accounttexts::kByDoctor;
  switch (mode) {
    case 2:
      fragment = 0;
      node.setString(initialRecord.getString(3), pr::kPayer);
      break;
    case 3:
    case 6:
      fragment = 1;
      break;
    case 4:
      fragment = 2;
      node.setString(initialRecord.getString(2), pr::kPaymentPatient);
      node.setString(initialRecord.getString(3), pr::kPayer);
      suffix = accounttexts::kByPatient;
      break;
    case 5:
      fragment = 3;
      node.setString(initialRecord.getString(4), pr::kAccount);
      suffix = accounttexts::kByPatient;
      break;
    default:
      return;
  }
  formVue.body()->nodeFragment = fragment;
  formVue.setNodeRecord(node);
  // The node is set even when there is no dialog; only the caption needs one.
  if (!dialog) return;
  String caption(accounttexts::kCashReceiptTitle, 1);
  caption += String(suffix, 1);
  dialog->setWindowText(caption.pText());
}

void CashReceiptDoc::lookUpNode(long lookUpCode, Record& node) {
  const auto code = static_cast<unsigned long>(lookUpCode);
  if (code == kInsurerLookUp) {
    node.setString(getRecord().getString(pr::kPaymentPatient), 0);
  } else if (code == kPatientLookUp) {
    PatientDoc::lookUpNode(lookUpCode, node);
  }
}

// Insurers are looked up by patient, so accepting another look-up, such as a new patient, drops
// the insurer now shown.
void CashReceiptDoc::acceptLookUp(long lookUpCode, Record&) {
  if (static_cast<unsigned long>(lookUpCode) != kInsurerLookUp) clearInsurer();
}

// mode must become 3 before nodeRecord reads it. Coming from walk 4, for example, the new node
// drops the patient and payer and keeps only the provider, in fragment 1.
void CashReceiptDoc::add(Event& e) {
  mode = 3;
  Record node;
  int fragment = 0;
  nodeRecord(node, fragment);
  Record blank;
  DocumentFrame::get().openDocument(doc::kCashReceipt, blank, 3);
  clearInsurer();
  e.handled = 1;
}

// Runs while the payment can still be read; the blank second record tells the applier that nothing
// takes its place.
void CashReceiptDoc::beforeDelete(Event&) {
  AccountChanges* accounts = DocumentFrame::get().accountChanges();
  if (!accounts) return;
  Record current = getRecord();
  Record none;
  accounts->queuePaymentChange(current, none);
}

// Passes 0 so that the mark follows the record, as the note edit may still hold the previous
// payment's text.
void CashReceiptDoc::beforeShowRecord(Event&) {
  Record shown = getRecord();
  markNote(0, shown);
}

// Sets the payer type from the stored payer: the private key gives Private, anything else Insured.
// A blank record skips this, so a new payment keeps the payer type last used.
void CashReceiptDoc::afterShowRecord(Event&) {
  Record rec = getRecord();
  if (!rec.isBlank() && payerTypeGroup) {
    const bool isPrivate = trimmed(rec.getString(pr::kPayer)) == payerkey::kPrivate;
    payerTypeGroup->setCheckAt(isPrivate ? payerPrivate : payerInsured, 1);
    Event none;
    // Called directly with an empty event. It must come before rememberInsurer, which depends on
    // the payerType set here.
    selectPayerType(none);
    rememberInsurer();
  }
  if (appliedEdit && manualApplyBox) appliedEdit->enableWindow(manualApplyBox->getCheck() ? 1 : 0);
  if (paymentGroup) paymentGroup->updateWindow(nullptr, 1, 1);
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
}

// Reuses afterShowRecord for its last steps, which enable the applied edit by the box and repaint,
// so that paintHeader redraws the App'd label in the matching colour.
void CashReceiptDoc::manualApplyClicked(Event& e) {
  Event none;
  afterShowRecord(none);
  e.handled = 0;
}

// A cash receipt runs none of the patient checks: it records money taken
// for a patient already on file, so the header is neither checked nor
// written here. The typed amounts and the insurer are checked, and the
// payer and account follow the payer type.
void CashReceiptDoc::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  e.handled = 0;
  const bool isManual = manualApplyBox && manualApplyBox->getCheck();
  // The amount is checked on each save, the applied amount only under Manual Apply. The first bad
  // field is reported and ends the check, before the payer or account is changed.
  for (const int field : {pr::kAmount, pr::kApplied}) {
    if (field == pr::kApplied && !isManual) continue;
    const String text = rec.getString(field);
    if (!kvo::accounts::isTypedAmount(text.pText())) {
      e.result = dialog->saveRecordReport(rec, vcInvalid, field);
      e.handled = 1;
      return;
    }
  }
  if (payerType == payerPrivate) {
    // The patient key of the header: a new payment's own copy of it is
    // made only when it is written.
    rec.setString(String(payerkey::kPrivate), pr::kPayer);
    rec.setString(rec.getString(patientKeyField), pr::kAccount);
  } else if (isEmptyText(insurerCodeEdit)) {
    e.result = dialog->saveRecordReport(rec, vcRequired, rf::kInsurerCode);
    e.handled = 1;
    return;
  } else {
    // An insured account is the patient with the insurer, as an insured
    // claim's is: a payment moved off a private account must not keep that
    // account, or it would still be applied to the private claims.
    rec.setString(String(), pr::kAccount);
  }
  // Puts the payer and account chosen above back into the form, so it has to follow the checks and
  // precede the write. rememberInsurer then keeps this insurer for the next payment, or forgets it
  // after a private one.
  dialog->setRecord(rec, 0, 0, 0, 0);
  rememberInsurer();
}

// The loaded record is taken before the base class writes, since the write may replace it, and the
// saved one after, when keys made by the write are in place. Without an AccountChanges the payment
// is still written, but nothing is queued.
void CashReceiptDoc::writeRecord(Event& e) {
  Record loaded = dialog->getRecordLoaded();
  PatientDoc::writeRecord(e);
  AccountChanges* accounts = DocumentFrame::get().accountChanges();
  if (!accounts) return;
  Record saved = dialog->getRecord();
  accounts->queuePaymentChange(loaded, saved);
}

// Fills a new payment with the logged-on doctor, a zero applied amount, today's date and the payer
// and insurer left by rememberInsurer. After an insured payment the same insurer comes up again;
// after a private one these three fields are empty.
void CashReceiptDoc::initRecord(Event&) {
  Record rec = dialog->getRecord();
  Record doctor = doctorRecord();
  rec.setString(doctor.getString(col::doctor::kKey), pr::kDoctor);
  rec.setString(doctor.getString(col::doctor::kSurname), rf::kDoctorSurname);
  rec.setString(doctor.getString(col::doctor::kAlias), rf::kDoctorAlias);
  rec.setString(doctor.getString(col::doctor::kProvider), rf::kDoctorProvider);
  rec.setString(String().decimal(0), pr::kApplied);
  rec.setString(savedPayer, pr::kPayer);
  rec.setString(savedInsurerCode, rf::kInsurerCode);
  rec.setString(savedInsurerName, rf::kInsurerName);
  rec.setLong(Date().today().dayNumber, pr::kPayDate);
  // Only a default: a province already in the header is kept.
  if (trimmed(rec.getString(patientheader::kCardProvince)).length() == 0) rec.setString(String("ON"), patientheader::kCardProvince);
  // Marks the linked statement item as a payment, which is how PayerStatementDoc tells it from a
  // claim.
  rec.setLong(1, rf::kStmtIsPayment);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

// The captions beside the edits are drawn here, not made as controls, so moving a row in
// makeFields means moving its label too. Insurer and App'd turn white while their edits are
// disabled.
void CashReceiptDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const bool isManual = manualApplyBox && manualApplyBox->getCheck();
  const struct {
    const char* text;
    int x, y;
    long colour;
  } labels[] = {
      {"Doctor", 9, 80, kBlack},
      {"Insurer", 135, 108, payerType == payerInsured ? kBlack : kWhite},
      {"Date", 9, 136, kBlack},
      {"Ref.", 140, 136, kBlack},
      {"$", 241, 136, kBlack},
      {"App'd", 315, 136, isManual ? kBlack : kWhite},
  };
  for (const auto& l : labels) {
    dialog->textColor(l.colour);
    Point at(l.x, l.y);
    dialog->labelOut(at, l.text);
  }
  // The last label may have been drawn in white, so black is put back for whatever is drawn next.
  dialog->textColor(kBlack);
}

// OK, Cancel, Save, Add, Delete, First, Prior, Next and Last, with the
// bar's option 0x1000.
long CashReceiptDoc::buttonSet() { return static_cast<long>(0xF8079000UL); }

// A payment's delete takes its statement item with it and is never refused.
void CashReceiptDoc::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  // The item is found by its source key, the column that makeLinks fills from the payment key.
  table = tablePath(tbl::kPayxclai);
  index = tag::payxclai::kSource;
  messageId = 0;
  cascade = 1;
}

// The order matters: makeLinks names tables by their place here, with payment 0, patient 1, doctor
// 2, statement item 3 and insurer 4.
void CashReceiptDoc::tableList(List& tables) {
  for (const int id : {tbl::kPayment, tbl::kPatient, tbl::kDoctor, tbl::kPayxclai, tbl::kInsuranc}) {
    tables.insert(new String(tablePath(id)));
  }
}

void CashReceiptDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = pr::kStampDate;
  timeField = pr::kStampTime;
}

// The walk number doubles as the index number, so renumbering the walks in nodeRecord would also
// change the index they use.
void CashReceiptDoc::indexNumber(int& index) { index = mode; }

void CashReceiptDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  CallBack none;
  struct Control {
    int recordField;
    ClassType type;
    int group;
    Rect rect;
    unsigned long fieldStyle;
    unsigned long attrStyle;
    const char* caption;
    Window* CashReceiptDoc::* bound;
    int ownGroup;
  };
  // A row with an ownGroup opens a group that later rows join by number. Members are placed from
  // their group's corner: the date edit at (50, 3) in the group at (4, 130) lies at (54, 133). The
  // radio buttons must stay in the order Private, Insured, because selectPayerType casts the
  // checked position to PayerType 0 or 1.
  const Control controls[] = {
      {0, ctGroup, 0, Rect(4, 74, 184, 25), 0x1, 0, nullptr, nullptr, kDoctorGroup},
      {rf::kDoctorSurname, ctEdit, kDoctorGroup, Rect(50, 3, 82, 19), 0x86400080UL, 0x40000000UL, nullptr, nullptr, 0},
      {rf::kDoctorAlias, ctEdit, kDoctorGroup, Rect(135, 3, 45, 19), 0x86400080UL, 0x40000000UL, nullptr, nullptr, 0},
      {0, ctGroup, 0, Rect(191, 74, 99, 25), 0x11, 0, nullptr, nullptr, kManualGroup},
      {pr::kManual, ctCheckBox, kManualGroup, Rect(6, 3, 88, 17), 0x20, 0, "Manual Apply",
       &CashReceiptDoc::manualApplyBox, 0},
      {0, ctPushButton, 0, Rect(293, 76, 113, 21), 0x1, 0, "Note ...", &CashReceiptDoc::noteButton, 0},
      {0, ctGroup, 0, Rect(4, 102, 120, 25), 0x11, 0, nullptr, &CashReceiptDoc::payerTypeGroup, kPayerTypeGroup},
      {0, ctRadioButton, kPayerTypeGroup, Rect(4, 6, 55, 17), 0x1, 0, "Private", nullptr, 0},
      {0, ctRadioButton, kPayerTypeGroup, Rect(60, 6, 55, 17), 0x1, 0, "Insured", nullptr, 0},
      {0, ctGroup, 0, Rect(127, 102, 283, 25), 0x1, 0, nullptr, &CashReceiptDoc::insurerGroup, kInsurerGroup},
      {rf::kInsurerCode, ctEdit, kInsurerGroup, Rect(50, 3, 50, 19), 0x42480080UL, 0x2000000UL, nullptr,
       &CashReceiptDoc::insurerCodeEdit, 0},
      {rf::kInsurerName, ctEdit, kInsurerGroup, Rect(103, 3, 176, 19), 0x42480080UL, 0x2000000UL, nullptr,
       &CashReceiptDoc::insurerNameEdit, 0},
      {0, ctGroup, 0, Rect(4, 130, 406, 25), 0x1, 0, nullptr, &CashReceiptDoc::paymentGroup, kPaymentGroup},
      {pr::kPayDate, ctEditDate, kPaymentGroup, Rect(50, 3, 80, 19), 0x88000002UL, 0, nullptr, nullptr, 0},
      {pr::kRefNo, ctEdit, kPaymentGroup, Rect(160, 3, 73, 19), 0x80, 0x8, nullptr, nullptr, 0},
      {pr::kAmount, ctEdit, kPaymentGroup, Rect(246, 3, 60, 19), 0x80, 0x81c00000UL, nullptr, nullptr, 0},
      {pr::kApplied, ctEdit, kPaymentGroup, Rect(342, 3, 60, 19), 0x80080, 0x81c00000UL, nullptr,
       &CashReceiptDoc::appliedEdit, 0},
      {pr::kNote, ctEdit, kHeaderGroup, Rect(kOutOfSight, kOutOfSight, 0, 0), 0x80080, 0, nullptr,
       &CashReceiptDoc::noteEdit, 0},
  };
  // A row with no bound member passes null for both object and member, so no pointer of this class
  // is tied to that control.
  for (const Control& c : controls) {
    Attr attr(nullptr, c.rect, String(c.caption ? c.caption : ""), 0, static_cast<long>(c.attrStyle));
    fields.insert(new Field(attr, none, static_cast<long>(c.fieldStyle), c.recordField, c.type, c.group, c.ownGroup,
                            c.bound ? this : nullptr, c.bound ? member(c.bound) : nullptr));
  }
}

void CashReceiptDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, 1, 1);
  const long statementUnique = Qel::dupChart ? 0x40000108L : 0x20000108L;
  // A record field may appear in several rows, once for each part it plays. The rows flagged
  // 0x10000108, 0x8000108, 0x4000108 and 0x2000108 list the same keys that nodeRecord fills for
  // fragments 0, 1, 2 and 3, and their last number is the key's place: provider 0, patient 1,
  // payer 2 for fragment 2. A key added to a walk needs both places changed.
  linkrows::add(links, {
      {pr::kPaymentKey, 0x88, col::payment::kPaykey, 0, 0},
      {pr::kPaymentPatient, 0x408, col::payment::kPatkey, 0, 1},
      {pr::kPaymentPatient, 0x400908, col::payment::kPatkey, 0, 0},
      {pr::kDoctor, 0x200008, col::payment::kDoctor, 0, 0},
      {pr::kAccount, 0x8, col::payment::kAccount, 0, 0},
      {pr::kStatementKey, 0x408, col::payment::kStmtkey, 0, pr::kStmtKey},
      {pr::kStatementKey, 0x100908, col::payment::kStmtkey, 0, 0},
      {pr::kStatementKey, statementUnique, col::payxclai::kSourcekey, 3, 0},
      {pr::kPayer, 0x80808, col::payment::kPayer, 0, 0},
      {pr::kProvider, 0x408, col::payment::kProvider, 0, rf::kDoctorProvider},
      {pr::kProvider, 0x10000108, col::payment::kProvider, 0, 0},
      {pr::kProvider, 0x8000108, col::payment::kProvider, 0, 0},
      {pr::kProvider, 0x4000108, col::payment::kProvider, 0, 0},
      {pr::kProvider, 0x2000108, col::payment::kProvider, 0, 0},
      {pr::kPayer, 0x10000108, col::payment::kPayer, 0, 1},
      {pr::kPaymentPatient, 0x4000108, col::payment::kPatkey, 0, 1},
      {pr::kPayer, 0x4000108, col::payment::kPayer, 0, 2},
      {pr::kAccount, 0x2000108, col::payment::kAccount, 0, 1},
      {pr::kPayDate, 0x41, col::payment::kPaydate, 0, 0},
      {pr::kLogical8, 0x2, col::payment::kFlag8, 0, 0},
      {pr::kRefNo, 0x8, col::payment::kRefno, 0, 0},
      {pr::kAmount, 0x48, col::payment::kAmount, 0, 0},
      {pr::kApplied, 0x8, col::payment::kApplied, 0, 0},
      {pr::kManual, 0x2, col::payment::kManual, 0, 0},
      {pr::kNote, 0x8, col::payment::kNote, 0, 0},
      {pr::kStampDate, 0x1, col::payment::kStampdate, 0, 0},
      {pr::kStampTime, 0x4, col::payment::kStamptime, 0, 0},
      {rf::kDoctorSurname, 0x248, col::doctor::kSurname, 2, 0},
      {rf::kDoctorAlias, 0x208, col::doctor::kAlias, 2, 0},
      {rf::kDoctorProvider, 0x208, col::doctor::kProvider, 2, 0},
      {pr::kStmtKey, 0x88, col::payxclai::kStmtkey, 3, 0},
      {47, 0x408, col::payxclai::kDoctor, 3, pr::kDoctor},
      {48, 0x408, col::payxclai::kPatkey, 3, pr::kPaymentPatient},
      {49, 0x408, col::payxclai::kPayer, 3, pr::kPayer},
      {50, 0x408, col::payxclai::kAccount, 3, pr::kAccount},
      {51, 0x408, col::payxclai::kSourcekey, 3, pr::kPaymentKey},
      {52, 0x408, col::payxclai::kProvider, 3, rf::kDoctorProvider},
      {53, 0x401, col::payxclai::kItemdate, 3, pr::kPayDate},
      {rf::kStmtIsPayment, 0x2, col::payxclai::kIspayment, 3, 0},
      {55, 0x408, col::payxclai::kRefno, 3, pr::kRefNo},
      {pr::kStmtAmount, 0x408, col::payxclai::kAmount, 3, pr::kAmount},
      {pr::kStmtApplied, 0x408, col::payxclai::kPaid, 3, pr::kApplied},
      {rf::kInsurerCode, 0x208, col::insuranc::kCode, 4, 0},
      {rf::kInsurerName, 0x208, col::insuranc::kName, 4, 0},
  });
}

// The patient's health and chart numbers, then the statement item's key.
void CashReceiptDoc::uniqueIndexes(List& indexes) {
  PatientDoc::uniqueIndexes(indexes);
  indexes.insert(new Long(tag::payxclai::kStmtkey));
}

// Empties both insurer edits whatever the choice, then refills them from the saved values only for
// Insured. Going to Private and back therefore restores the insurer without a new look-up.
void CashReceiptDoc::selectPayerType(Event& e) {
  e.handled = 0;
  payerType = static_cast<std::int16_t>(payerTypeGroup ? payerTypeGroup->getCheckAt() : payerPrivate);
  // Saves only text that is there; a second click on Private finds the edits empty and must not
  // wipe the saved insurer.
  if (!isEmptyText(insurerCodeEdit)) {
    savedInsurerCode = insurerCodeEdit->getWindowText();
    if (insurerNameEdit) savedInsurerName = insurerNameEdit->getWindowText();
  }
  showEditText(insurerCodeEdit, String());
  showEditText(insurerNameEdit, String());
  for (Window* edit : {insurerCodeEdit, insurerNameEdit}) {
    if (edit) edit->enableWindow(payerType == payerInsured ? 1 : 0);
  }
  if (insurerGroup) insurerGroup->updateWindow(nullptr, 1, 1);
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  if (payerType != payerInsured) return;
  showEditText(insurerCodeEdit, savedInsurerCode);
  showEditText(insurerNameEdit, savedInsurerName);
  // The look-up opens only when no insurer is remembered. The request names no field, so the focus
  // is moved to the code edit first.
  if (savedInsurerCode.length() || !insurerCodeEdit) return;
  insurerCodeEdit->setFocus();
  Event request;
  DocumentFrame::get().lookUp(request);
}

void CashReceiptDoc::zoomNote(Event& e) {
  e.handled = 0;
  if (!noteEdit) return;
  const String text = showNotePad(dialog, noteEdit->getWindowText(), 540, 400, true);
  // Tested again because the pointer may have changed while the note pad was open.
  if (!noteEdit) return;
  noteEdit->setWindowText(text.pText());
  Record shown = getRecord();
  markNote(1, shown);
}

// A nonzero fromControl reads the edit, which zoomNote needs because the new text has only just
// been put there; otherwise, or with no edit, the record's note is used. A note of blanks alone
// counts as none.
void CashReceiptDoc::markNote(int fromControl, Record& rec) {
  if (!noteButton) return;
  const String text = fromControl && noteEdit ? noteEdit->getWindowText() : rec.getString(pr::kNote);
  noteButton->setWindowIndicia(trimmed(text).length() ? 1 : 0);
}

// Also runs when a payment is shown, so merely moving to an insured payment changes what
// initRecord gives the next new one.
void CashReceiptDoc::rememberInsurer() {
  if (payerType == payerPrivate) {
    savedPayer = String();
    savedInsurerCode = String();
    savedInsurerName = String();
    return;
  }
  Record rec = getRecord();
  savedPayer = rec.getString(pr::kPayer);
  savedInsurerCode = rec.getString(rf::kInsurerCode);
  savedInsurerName = rec.getString(rf::kInsurerName);
}

// Does nothing for a private payment, whose insurer edits selectPayerType has already emptied.
void CashReceiptDoc::clearInsurer() {
  if (payerType != payerInsured) return;
  savedInsurerCode = String();
  savedInsurerName = String();
  showEditText(insurerCodeEdit, String());
  showEditText(insurerNameEdit, String());
}
