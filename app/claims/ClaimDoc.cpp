/*
 * Runs the patient claim form: it opens the lookup views, hooks the control events, answers the
 * framework's lifecycle and permission events and keeps the item grid on the shown claim. The walk
 * number decides index, node record and window title, and setClaimNode changes the three together.
 * A claim being shown passes through beforeShowRecord, which fills empty notes, and then
 * afterShowRecord, which points the grid at the items, syncs the boxes and payer panel and sets
 * recordShown. The copy, multi, correct, save, edit and delete permissions come from a ClaimState
 * built from the shown claim. After a delete the items go too, and the accounts and the patient's
 * memo are brought into line.
 */
#include "app/claims/ClaimDoc.h"

#include <windows.h>

#include "app/claims/ClaimTexts.h"
#include "app/claims/ClaimViews.h"
#include "app/claims/rules/ClaimNumber.h"
#include "app/claims/rules/ClaimPermissions.h"
#include "app/documents/AccountChanges.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/FrameOptions.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/DataBase.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace r = claimrec;

constexpr int kSideBarClaimPanel = 2;
constexpr int kNoSideBarItem = -1;
// Wide enough for the item grid's columns in the field font: a diagnostic
// code with its decimals ("401.00") and a percentage of 100.
constexpr int kWidth = 438;
// 64 wider than kWidth; the constructor picks it when frame::showEditButtons is on.
constexpr int kWidthWithEditButtons = 502;
// The height the form opens with, and the lower bound when the constructor fits it; kMostHeight is
// the upper bound.
constexpr int kLeastHeight = 343;
constexpr int kMostHeight = 405;
// DEFAULT locations of the four notes: "9800" to "9803".
constexpr int kNoteLocation = 9800;
// The location part of a DEFAULT key is padded to this width before the description is appended. A
// four-digit location and a six-character provider fill it exactly, while a shorter provider
// leaves padding in between. Reading and storing must pad alike or a stored text is not found
// again.
constexpr int kDefaultLocationWidth = 10;
constexpr const char* kDefaultDescription = "DEFAULT";

// Without a dialog this gives a blank record, so callers can read fields from it without a null
// check of their own.
Record shownClaim(Dialog* dialog) { return dialog ? dialog->getRecord() : Record(); }

}  // namespace

ClaimDoc::ClaimDoc(int walkNumber, int mode, Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, kWidth, kLeastHeight), claimtext::kTitle, kSideBarClaimPanel, kNoSideBarItem, initial,
                   hidden),
      walk(walkNumber),
      statusMode(mode) {
  gridVue.body()->isBuffered = 1;
  claimviews::makeDefaultTextView(defaultTextVue);
  // Needs defaultTextVue set up by the line above. Index n means the same note throughout: 0 and 1
  // the two notes, 2 the history, 3 the review note. The arrays in beforeShowRecord and
  // saveDefault must keep this order.
  for (int n = 0; n < 4; ++n) noteDefaults[n] = readDefaultText(kNoteLocation + n);
  claimviews::makeClaimHistoryView(claimHistoryVue);
  claimviews::makeServiceHistoryView(serviceHistoryVue);
  claimviews::makePatientMemoView(patientMemoVue);
  initDocument(1);
  claimviews::makeDiagCodeView(diagCodeVue);
  claimviews::makeDoctorView(doctorVue);
  claimviews::makeFeeCodeView(feeCodeVue);
  openProvinceView();
  claimviews::makeSuperCodeView(superCodeVue);
  fitDocumentHeight(dialog, frame::showEditButtons ? kWidthWithEditButtons : kWidth, kLeastHeight, kMostHeight);
  // Comes after the form is built, because registerCallBacks passes over controls that are still
  // null and their handlers would never be attached.
  registerCallBacks();
  // A claim opened without a patient starts where the patient is found:
  // the surname, whose F9 looks the patient up by name.
  const bool noPatient = !initial.getString(r::kPatientKey).length() && !initial.getString(r::kClaimPatient).length();
  if (noPatient && dialog) {
    if (Window* surname = fieldControl(r::kSurname)) dialog->pWinInitialFocus = surname;
  }
}

// Returns the first control bound to the field. Grid fields are skipped because their indexes
// count in the item record (itemrec::), not in the claim record, so an equal number there would
// mean a different field.
Window* ClaimDoc::fieldControl(int recordField) {
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (f && f->pWin && f->fieldIndex == recordField && f->kind() != Field::kindGrid) return f->pWin;
  }
  return nullptr;
}

// The timer drives the split bill step on this object, so it is stopped before the members go
// away.
ClaimDoc::~ClaimDoc() { splitTimer.kill(); }

// Attaches handlers from one table of control, event and method. A control the form did not build
// is null and is skipped. The R cell has three rows, so either mouse button and the lookup event
// all toggle the mark.
void ClaimDoc::registerCallBacks() {
  using Handler = void (ClaimDoc::*)(Event&);
  const struct {
    Window* control;
    CallBackEvent event;
    Handler handler;
  } handlers[] = {
      {diagCell, evOkKillFocus, &ClaimDoc::leaveDiagCell},
      {feeCell, evOkKillFocus, &ClaimDoc::leaveFeeCell},
      {hospitalBox, evClicked, &ClaimDoc::doHospital},
      {referBox, evClicked, &ClaimDoc::doReferral},
      {standardBox, evClicked, &ClaimDoc::doStandard},
      {manualReviewBox, evClicked, &ClaimDoc::doManualReview},
      {shadowButton, evClicked, &ClaimDoc::doShadow},
      {superCodeButton, evClicked, &ClaimDoc::doSuperCodes},
      {unitsCell, evOkKillFocus, &ClaimDoc::leaveUnitsCell},
      {percentCell, evOkKillFocus, &ClaimDoc::leavePercentCell},
      {rCell, evLButtonDown, &ClaimDoc::toggleItemRMark},
      {rCell, evRButtonDown, &ClaimDoc::toggleItemRMark},
      {rCell, evAutoLookUp, &ClaimDoc::toggleItemRMark},
      {suffixCell, evOkKillFocus, &ClaimDoc::leaveSuffixCell},
      {insurerOther, evClicked, &ClaimDoc::doOtherPayer},
      {insuredRadio, evClicked, &ClaimDoc::doInsuredPayer},
      {privateOther, evClicked, &ClaimDoc::doOtherPayer},
      {privateRadio, evClicked, &ClaimDoc::doPrivatePayer},
      {claimDate, evEditChange, &ClaimDoc::claimDateChanged},
      {note1Button, evClicked, &ClaimDoc::doNote1},
      {note2Button, evClicked, &ClaimDoc::doNote2},
      {historyButton, evClicked, &ClaimDoc::doHistoryNote},
      {manualButton, evClicked, &ClaimDoc::doManualNote},
      {errorButton, evClicked, &ClaimDoc::doErrorReasons},
  };
  for (const auto& h : handlers) {
    if (h.control) h.control->insertCallBack(CallBack(h.handler, this, h.event));
  }
}

int ClaimDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Fills the key fields that select the walk's claims and tells through fragment which node they
// form; the two must match the index claimWalkTag gives for the same walk. The positions read from
// initialRecord depend on the opener, so patient is 1 in one walk and 2 in another. It also sets
// the window title when there is a dialog.
void ClaimDoc::nodeRecord(Record& node, int& fragment) {
  Record doctor = DocumentFrame::get().doctorRecord();
  const String doctorKey = doctor.getString(logondoctor::kKey);
  // Used by the two status walks alone. A mode outside the table, such as kNoStatus (-1), gives an
  // empty string instead of reading out of bounds.
  const String status = statusMode >= 0 && statusMode < static_cast<int>(sizeof kStatusOfMode)
                            ? String(std::string(1, kStatusOfMode[statusMode]).c_str())
                            : String();
  int suffix = 0;
  fragment = claimnode::kPatient;
  switch (walk) {
    case claimwalk::kByDoctor:
      fragment = claimnode::kDoctor;
      node.setString(doctorKey, r::kDoctor);
      suffix = claimtext::kByDoctor;
      break;
    case claimwalk::kByStatus:
      fragment = claimnode::kDoctorStatus;
      node.setString(doctorKey, r::kDoctor);
      node.setString(status, r::kStatus);
      suffix = claimtext::kByStatus;
      break;
    case claimwalk::kByStatusPayer:
      fragment = claimnode::kDoctorStatusPayer;
      node.setString(doctorKey, r::kDoctor);
      node.setString(status, r::kStatus);
      node.setString(initialRecord.getString(3), r::kPayer);
      suffix = claimtext::kByStatusPayer;
      break;
    case claimwalk::kByPatient:
      fragment = claimnode::kPatient;
      node.setString(initialRecord.getString(1), r::kClaimPatient);
      suffix = claimtext::kByPatient;
      break;
    case claimwalk::kByPatientPayer:
      fragment = claimnode::kPatientPayer;
      node.setString(initialRecord.getString(2), r::kClaimPatient);
      node.setString(initialRecord.getString(3), r::kPayer);
      suffix = claimtext::kByPatientPayer;
      break;
    case claimwalk::kByAccount:
      fragment = claimnode::kAccount;
      node.setString(initialRecord.getString(4), r::kAccount);
      suffix = claimtext::kByPatientPayer;
      break;
    default:
      break;
  }
  String title(claimtext::kTitle, 1);
  if (suffix) title += String(suffix, 1);
  if (dialog) dialog->setWindowText(title.pText());
}

// Until a claim is shown the grid stands on the kNoClaim key, the same key afterShowRecord falls
// back to for a claim that has no key yet.
void ClaimDoc::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(String(claimpayer::kNoClaim), itemrec::kClaimKey);
}

// Index and fragment are set before the node record is handed over, since the node's fields have
// meaning only for that index. The walk member comes first because nodeRecord switches on it.
void ClaimDoc::setClaimNode(int walkNumber) {
  walk = walkNumber;
  formVue.body()->indexNumber = claimWalkTag(walk);
  Record node;
  int fragment = 0;
  nodeRecord(node, fragment);
  formVue.body()->nodeFragment = fragment;
  formVue.setNodeRecord(node);
}

// Mode and given row are stored before setClaimNode, because nodeRecord reads both to build the
// node. Swapping the order would select claims by the previous opener's row.
int ClaimDoc::showGiven(int walkNumber, int mode, Record& given) {
  statusMode = mode;
  initialRecord = given;
  setClaimNode(walkNumber);
  gotoRecord(initialRecord);
  return 1;
}

void ClaimDoc::walkAllClaims() {
  if (walk != claimwalk::kAll) setClaimNode(claimwalk::kAll);
}

char ClaimDoc::shownStatus() {
  const String status = shownClaim(dialog).getString(r::kStatus);
  return status.length() ? status.pText()[0] : ' ';
}

// The tests run from left to right, so the password check is reached only for an existing claim,
// with the daemon switch off and no supervisor accepted.
int ClaimDoc::claimDoctorAccess() {
  Record claim = shownClaim(dialog);
  if (Qel::enableDaemon || claim.isBlank() || DocumentFrame::get().isSupervisorAccepted()) return 1;
  return DocumentFrame::get().checkDoctorPassword(claim.getString(r::kDoctor), 0) ? 1 : 0;
}

namespace {

// The status and the doctor check come from the document's shown claim, the blank test and payment
// programme from the claim argument. Pass the shown claim, or the state mixes two claims.
kvo::claims::ClaimState stateOf(ClaimDoc& doc, Record claim) {
  kvo::claims::ClaimState s;
  s.status = doc.shownStatus();
  s.isBlank = claim.isBlank() != 0;
  s.isCorrecting = doc.correctingKey.length() != 0;
  s.isDaemon = Qel::enableDaemon != 0;
  s.isDoctorAccepted = doc.claimDoctorAccess() != 0;
  s.payProgram = static_cast<int>(claim.getLong(r::kPayProgram));
  return s;
}

}  // namespace

int ClaimDoc::claimEditable() { return kvo::claims::isClaimChangeable(stateOf(*this, shownClaim(dialog))) ? 1 : 0; }

// Copy and multi share one permission, so a change to the copy rule affects both commands.
void ClaimDoc::okCopy(Event& e) { e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).copy; }
void ClaimDoc::okMulti(Event& e) { e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).copy; }
void ClaimDoc::okCorrect(Event& e) {
  e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).correct;
}
void ClaimDoc::okSave(Event& e) { e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).save; }
void ClaimDoc::okEdit(Event& e) { e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).edit; }
// The answer runs the other way round from the handlers above: handled is 0 when removal is
// permitted and 1 when it is not.
void ClaimDoc::okDelete(Event& e) {
  e.handled = kvo::claims::claimPermissions(stateOf(*this, shownClaim(dialog))).remove ? 0 : 1;
}
void ClaimDoc::okCpp(Event& e) { e.handled = 1; }
void ClaimDoc::okIncomplete(Event& e) { e.handled = 1; }

// A new claim whose only item is the default row as it was written is no
// change of the user's.
void ClaimDoc::compareRecord(Event& e) {
  // An unchanged item buffer settles the answer at 0. A changed one counts as a change unless the
  // claim is new and its single item is still the default row, with the same key and the same
  // values as when it was written.
  e.handled = gridVue.body()->isBufferChanged ? 1 : 0;
  if (!e.handled || !dialog || !dialog->getRecord().isBlank() || !defaultItemKey.length()) return;
  std::vector<Record> items = gridItems();
  if (items.size() != 1 || !(items[0].getString(itemrec::kItemKey) == defaultItemKey)) return;
  // These fields are compared as text and the service date below as a number. One difference is
  // enough to leave handled at 1, so editing just the units of the default row makes the claim
  // count as changed.
  for (int field : {itemrec::kFeeCode, itemrec::kSuffix, itemrec::kDiagCode, itemrec::kUnits, itemrec::kPercent,
                    itemrec::kFeeSubmitted, itemrec::kFeePaid}) {
    if (!(items[0].getString(field) == defaultItemWritten.getString(field))) return;
  }
  if (items[0].getLong(itemrec::kServiceDate) != defaultItemWritten.getLong(itemrec::kServiceDate)) return;
  e.handled = 0;
}

void ClaimDoc::add(Event& e) {
  walkAllClaims();
  Record blank;
  DocumentFrame::get().openDocument(doc::kClaim, blank, claimwalk::kByDoctor, kNoStatus);
  clearInsurer();
  e.handled = 1;
}

void ClaimDoc::beforeDelete(Event& e) { e.handled = 0; }

// An empty key returns at once, so the view is never pointed at items by a blank claim key. The
// method moves serviceHistoryVue to another index and node and does not restore them.
void ClaimDoc::deleteClaimItems(const String& claimKey) {
  if (!claimKey.length()) return;
  serviceHistoryVue.body()->indexNumber = tag::service::kClaimkey;
  serviceHistoryVue.body()->nodeFragment = 0;
  Record node;
  node.setString(claimKey, itemrec::kClaimKey);
  serviceHistoryVue.setNodeRecord(node);
  // Starts again at the first row after each delete, because the row just read is gone. With three
  // items goBeg runs four times, the last giving a blank record that ends the loop.
  for (Record item = serviceHistoryVue.goBeg(); !item.isBlank(); item = serviceHistoryVue.goBeg()) {
    int deleted = 0;
    serviceHistoryVue.del(item, 0, deleted);
    // A row that could not be deleted would be returned by goBeg again and again, so the loop
    // gives up here and leaves the remaining items.
    if (!deleted) break;
  }
}

// The items go only once the claim row is gone: a delete that did not
// happen keeps the claim whole.
void ClaimDoc::afterDelete(Event& e) {
  // Taken once and used for all three follow-ups: its key finds the items, the whole record goes
  // to the accounts as the old state with a blank new state, and the memo block is taken out with
  // remove set to 1.
  Record deleted = shownClaim(dialog);
  deleteClaimItems(deleted.getString(r::kClaimKey));
  Record none;
  if (AccountChanges* accounts = DocumentFrame::get().accountChanges()) accounts->queueClaimChange(deleted, none);
  appendClaimNote(deleted, 1);
  e.handled = 1;
}

void ClaimDoc::beforeShowRecord(Event& e) {
  Record rec = shownClaim(dialog);
  // Correction mode belongs to one claim. Showing a claim with another key ends it, while showing
  // the same claim again keeps it.
  if (correctingKey.length() && !(rec.getString(r::kClaimKey) == correctingKey)) correctingKey = String();
  // Stays 0 until afterShowRecord has finished, which marks the time when the form is only partly
  // filled.
  recordShown = 0;
  e.handled = 0;
  if (inBeforeShow || !dialog) return;
  // Guards against coming back in through the setRecord call below; a nested call leaves at the
  // test above without filling the notes twice.
  inBeforeShow = 1;
  const int noteFields[] = {r::kNote1, r::kNote2, r::kHistory, r::kReviewNote};
  for (int n = 0; n < 4; ++n) {
    if (!rec.getString(noteFields[n]).length()) rec.setString(noteDefaults[n], noteFields[n]);
  }
  // Runs after the defaults are filled in, so the markers count them. It reads the record (0)
  // because the form does not hold these notes until setRecord.
  markNoteButtons(0, rec);
  dialog->setRecord(rec, 0, 1, 0, 0);
  inBeforeShow = 0;
}

void ClaimDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  Record rec = shownClaim(dialog);
  // A copy has no key of its own, so the source claim's key wins and its items are shown. Next
  // comes the claim's own key, and last kNoClaim for a new claim.
  String itemKey = copySource.length() ? copySource : rec.getString(r::kClaimKey);
  if (!itemKey.length()) itemKey = String(claimpayer::kNoClaim);
  if (shownStatus() == claimstatus::kIncomplete && feeCell) feeCell->setFocus();
  // A new claim without a patient, as Add > Billing shows it in an open
  // claim document too, starts at the patient's surname.
  if (rec.isBlank() && !rec.getString(r::kClaimPatient).length() && !rec.getString(r::kPatientKey).length()) {
    if (Window* surname = fieldControl(r::kSurname)) surname->setFocus();
  }
  Record node;
  node.setString(itemKey, itemrec::kClaimKey);
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
  if (gridTable) gridTable->refresh();
  shownAdmitDate = Date(rec.getLong(r::kAdmitDate));
  shownHospital = rec.getString(r::kHospitalKey);
  shownReferrer = rec.getString(r::kReferKey);
  // The click handlers are called directly with a throwaway event, so the referral and hospital
  // parts follow the record just shown without a click.
  Event sync;
  doReferral(sync);
  doHospital(sync);
  if (manualButton) manualButton->enableWindow(rec.getLong(r::kManualReview) ? 1 : 0);
  if (errorButton) errorButton->enableWindow(rec.getLong(r::kEdtError) ? 1 : 0);
  const long program = rec.getLong(r::kPayProgram);
  // Private gives panel 1, insured gives 2, and any other programme falls to panel 0, the payment
  // programmes.
  showPayerPanel(program == payprogram::kPrivate ? 1 : program == payprogram::kInsured ? 2 : 0);
  // Set last, after the handlers and the panel change above, so that code running during those
  // steps still finds 0.
  recordShown = 1;
}

// The panel number is the index into panels, so that order is fixed. The two other panels are
// moved far outside the form and disabled. With panel 0 all six payer fields below are disabled,
// whatever the claim's status.
void ClaimDoc::showPayerPanel(int panel) {
  Window* panels[] = {payProgramGroup, privatePanel, insurerPanel};
  const Rect place(171, 74, 239, 25);
  const Rect away(-10000, -10000, 239, 25);
  for (int n = 0; n < 3; ++n) {
    if (!panels[n]) continue;
    Rect at = n == panel ? place : away;
    panels[n]->moveWindow(at);
    panels[n]->enableWindow(n == panel ? 1 : 0);
  }
  // A field needs both its own panel showing and a claim that may be changed; without a dialog
  // nothing is editable.
  const int editable = dialog ? claimEditable() : 0;
  for (Window* w : {privateOther, accountSurname, accountFirstName}) {
    if (w) w->enableWindow(panel == 1 && editable);
  }
  for (Window* w : {insurerOther, insurerCode, insurerName}) {
    if (w) w->enableWindow(panel == 2 && editable);
  }
}

void ClaimDoc::statusText(Event& e) {
  int suffix = 0;
  // Correcting takes precedence over the stored status, so a rejected claim under correction shows
  // the correcting text. A status letter not listed below leaves the suffix at 0.
  if (correctingKey.length()) {
    suffix = claimtext::kCorrecting;
  } else {
    switch (shownStatus()) {
      case claimstatus::kCompleted: suffix = claimtext::kCompleted; break;
      case claimstatus::kIncomplete: suffix = claimtext::kIncompleted; break;
      case claimstatus::kError: suffix = claimtext::kError; break;
      case claimstatus::kRejected: suffix = claimtext::kRejected; break;
      case claimstatus::kBatched: suffix = claimtext::kBatched; break;
      case claimstatus::kCorrected: suffix = claimtext::kCorrected; break;
      case claimstatus::kReconciled: suffix = claimtext::kReconciled; break;
      case claimstatus::kArchived: suffix = claimtext::kArchived; break;
      default: break;
    }
  }
  showStatusSuffix(suffix);
  e.handled = 0;
}

// The patient's own table must stand on the claim's patient when the claim
// is written: the account holder's row of a private claim is read from the
// same table.
void ClaimDoc::beforeWrite(Event& e) {
  // The base does its own work first, but the next line sets handled to 0 whatever it answered.
  // The record about to be written arrives as a pointer in lParam and may be null.
  PatientDoc::beforeWrite(e);
  e.handled = 0;
  if (auto* rec = reinterpret_cast<Record*>(e.lParam)) positionPatientTable(*rec);
}

void ClaimDoc::positionPatientTable(Record& claim) {
  DataBase* patients = formVue.pDataBaseAt(claimviews::table::kPatient, 1);
  if (!patients) return;
  String key = claim.getString(r::kPatientKey);
  if (key.length()) {
    patients->seekExact(key, 1);
  } else {
    // A claim without a patient moves the table to its end, so the row of the patient seen before
    // is not taken for this claim's.
    patients->goEof();
  }
}

Rect ClaimDoc::gridInsets() { return Rect(-4, 228, 6, 230); }

long ClaimDoc::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kDelete |
                           Dialog::kCopy | Dialog::kMulti | Dialog::kIncomplete | Dialog::kCorrect | Dialog::kFind |
                           Dialog::kFirst | Dialog::kPrior | Dialog::kNext | Dialog::kLast | Dialog::kEditedPanel);
}

// Names the table and index where rows depending on a claim are found. Service items are not
// covered here; afterDelete removes those itself.
void ClaimDoc::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kPayxclai);
  index = tag::payxclai::kSource;
  messageId = 0;
  cascade = 1;
}

void ClaimDoc::tableList(List& tables) { claimviews::claimTables(tables); }

void ClaimDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = r::kEditDate;
  timeField = r::kEditTime;
}

// Uses the same mapping as setClaimNode, so the index at opening agrees with the one set by a
// later change of walk.
void ClaimDoc::indexNumber(int& index) { index = claimWalkTag(walk); }

void ClaimDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, claimviews::table::kPatient, 1);
  claimviews::claimLinks(links, Qel::dupChart);
}

void ClaimDoc::uniqueIndexes(List& indexes) {
  PatientDoc::uniqueIndexes(indexes);
  indexes.insert(new Long(tag::payxclai::kStmtkey));
}

void ClaimDoc::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kService))); }

// Items are read by claim key, which is why the grid's node records here carry itemrec::kClaimKey
// and nothing else.
void ClaimDoc::gridIndexNumber(int& index) { index = tag::service::kClaimkey; }

void ClaimDoc::makeGridLinks(List& links) { claimviews::itemLinks(links); }

// The key is built from the location and the logged-on doctor's provider, so each provider has
// separate texts. A missing row gives an empty string, and the note it belongs to then stays
// empty.
String ClaimDoc::readDefaultText(int location) {
  Record doctor = DocumentFrame::get().doctorRecord();
  String key = String(std::to_string(location).c_str()) + doctor.getString(logondoctor::kProvider);
  key.pad(kDefaultLocationWidth);
  key += String(kDefaultDescription);
  int found = 0;
  Record row = defaultTextVue.seek(key, found);
  if (!found) return String();
  return row.getString(col::defaults::kText);
}

int ClaimDoc::storeDefaultText(int location, const String& text) {
  Record doctor = DocumentFrame::get().doctorRecord();
  String place = String(std::to_string(location).c_str()) + doctor.getString(logondoctor::kProvider);
  String key(place);
  key.pad(kDefaultLocationWidth);
  key += String(kDefaultDescription);
  int found = 0;
  Record row = defaultTextVue.seek(key, found);
  if (!found) {
    // Starts from a blank record so that nothing returned by the failed seek gets into the new
    // row. The location is stored without padding. A row that was found keeps its other fields and
    // has just its text replaced.
    row = Record();
    row.setString(place, col::defaults::kLocation);
    row.setString(String(kDefaultDescription), col::defaults::kDesc);
  }
  row.setString(text, col::defaults::kText);
  String noKey;
  defaultTextVue.write(row, noKey);
  return defaultTextVue.writeCode() == vcOk ? 1 : 0;
}

void ClaimDoc::saveDefault(Event& e) {
  e.handled = 1;
  // The patient part of the form gets the first try; a nonzero result means it dealt with the
  // request and the notes are not considered.
  if (savePatientDefault(0)) return;
  Window* const buttons[] = {note1Button, note2Button, historyButton, manualButton};
  Window* const notes[] = {note1Edit, note2Edit, historyEdit, manualEdit};
  Record answers;
  for (int n = 0; n < 4; ++n) {
    // The focused note button, not the note's edit field, tells which default is meant. Buttons
    // that were not built are skipped.
    if (!buttons[n] || Qel::pWinFocus != buttons[n]) continue;
    if (Message::make(claimtext::kOverwriteDefault, claimtext::kSaveDefaultTitle, Message::kYes | Message::kNo,
                      Message::kQuestion, 1, answers) == Message::kAnswerYes) {
      // The copy in memory is replaced together with the stored row, so the next claim shown with
      // an empty note gets the new text without another read.
      noteDefaults[n] = notes[n] ? notes[n]->getWindowText() : String();
      storeDefaultText(kNoteLocation + n, noteDefaults[n]);
    }
    // Leaves after a No as well, so the message below appears only when the focus is on none of
    // the four buttons.
    return;
  }
  Message::make(claimtext::kNoDefaultField, claimtext::kNoDefaultTitle, Message::kOk, Message::kStop, 1, answers);
}
