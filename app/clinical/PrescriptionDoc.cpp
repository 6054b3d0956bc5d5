/*
 * Edits one prescription and keeps two derived things in step with it: the duration while the user
 * types, and the patient's drug history after a save or delete. Callbacks and look-ups change the
 * dialog's controls and record and then run computeRxValue. For a save, validateRecord puts status
 * and expiry into the dialog's record, which writeRecord stores, numbers if needed and follows
 * with updateDrugHistory. That last step reads the tables through two side views of its own, which
 * the constructor sets up first.
 */
#include "app/clinical/PrescriptionDoc.h"

#include <string>

#include "app/clinical/PrescriptionTexts.h"
#include "app/clinical/rules/LabNumbers.h"
#include "app/clinical/rules/PrescriptionDuration.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

namespace {

namespace r = rxrec;

constexpr int kSideBarPatientPanel = 2;
constexpr int kNoSideBarItem = -1;
constexpr int kNotePadWidth = 540;
constexpr int kNotePadHeight = 400;
// Look-up codes that acceptLookUp answers. They match the typed(0x56) and typed(0x57) fields in
// PrescriptionForm.cpp and must change together with them.
constexpr unsigned long kDrugs = 0x56;
constexpr unsigned long kFrequencies = 0x57;

bool isBlankText(String text) { return text.trim().length() == 0; }

String letter(char c) { return String(std::string(1, c).c_str()); }

Window* frameWindow() {
  Window** applic = Qel::pApplic();
  return applic ? *applic : nullptr;
}

String textOf(Window* control) { return control ? control->getWindowText() : String(); }

// The (patient, drug) node of the side views.
Record pairNode(const String& patient, const String& drug, int patientField, int drugField) {
  Record node;
  node.setString(patient, patientField);
  node.setString(drug, drugField);
  return node;
}

}  // namespace

PrescriptionDoc::PrescriptionDoc(int walkMode, int status, Record& initial, int hidden)
    : DoctorRecordDoc(Rect(0, 0, 420, 343), rxtext::kTitle, kSideBarPatientPanel, kNoSideBarItem, initial, hidden,
                      r::kCpp),
      walk(walkMode),
      statusIndex(status) {
  makeSideViews();
  initDocument(1);
  openProvinceView();
  // Comes after initDocument because the control pointers are null until the form's fields are
  // made. registerCallBacks skips null controls, so an earlier call would register nothing.
  registerCallBacks();
  afterCreate();
}

// Both views search by patient and drug, parts 0 and 1 of the node. drugVue uses the form's field
// numbers, but historyVue uses the table's column numbers as field numbers, so their records are
// not interchangeable.
void PrescriptionDoc::makeSideViews() {
  namespace rc = col::rx;
  namespace hc = col::rxhistor;
  constexpr long kChar = Link::linkCharacter;
  constexpr long kNode = 0x10000000L;
  List drugLinks(1);
  drugLinks.insert(new Link(r::kKey, Link::linkAutoKey | kChar, rc::kKey, 0, 0));
  drugLinks.insert(new Link(r::kPatient, kNode | kChar, rc::kPatient, 0, 0));
  drugLinks.insert(new Link(r::kDrug, kNode | kChar, rc::kDrug, 0, 1));
  drugLinks.insert(new Link(r::kExpiry, Link::linkDate, rc::kExpiry, 0, 0));
  drugVue.setLinks(drugLinks);
  List rxTable(1);
  rxTable.insert(new String(tablePath(tbl::kRx)));
  drugVue.setDataBases(rxTable);
  drugVue.body()->indexNumber = tag::rx::kPatdrug;
  List historyLinks(1);
  historyLinks.insert(new Link(hc::kKey, Link::linkAutoKey | kChar, hc::kKey, 0, 0));
  historyLinks.insert(new Link(hc::kPatient, kNode | kChar, hc::kPatient, 0, 0));
  historyLinks.insert(new Link(hc::kDrug, kNode | kChar, hc::kDrug, 0, 1));
  historyLinks.insert(new Link(hc::kExpiry, Link::linkDate, hc::kExpiry, 0, 0));
  historyVue.setLinks(historyLinks);
  List historyTable(1);
  historyTable.insert(new String(tablePath(tbl::kRxhistor)));
  historyVue.setDataBases(historyTable);
  historyVue.body()->indexNumber = tag::rxhistor::kPatdrug;
}

void PrescriptionDoc::registerCallBacks() {
  for (Window* control : {quantityField, doseField, repeatsField}) {
    if (control) control->insertCallBack(CallBack(&PrescriptionDoc::computeRxValue, this, evOkKillFocus));
  }
  if (zoomButton) zoomButton->insertCallBack(CallBack(&PrescriptionDoc::zoomNotes, this, evClicked));
}

List PrescriptionDoc::reportRecords() {
  List values(1);
  Record rec = getRecord();
  if (rec.isBlank()) {
    values.insert(new String());
    return values;
  }
  values.insert(new String(rec.getString(r::kPatient)));
  values.insert(new String(rec.getString(r::kKey)));
  return values;
}

void PrescriptionDoc::nodeRecord(Record& node, int& fragment) {
  const String doctor = DocumentFrame::get().doctorRecord().getString(logondoctor::kKey);
  int suffix = rxtext::kByDoctor;
  switch (walk) {
    case rxwalk::kByPatient:
      fragment = rxnode::kPatient;
      node.setString(initialRecord.getString(r::kPatientKey), r::kPatient);
      suffix = rxtext::kByPatient;
      break;
    case rxwalk::kByStatus:
      fragment = rxnode::kDoctorStatus;
      node.setString(doctor, r::kDoctor);
      // An index outside the letters, such as -1, leaves the status part of the node empty; index
      // 2 gives the letter P.
      if (statusIndex >= 0 && statusIndex < rxstatus::kCount) {
        node.setString(letter(rxstatus::kLetters[statusIndex]), r::kStatus);
      }
      suffix = rxtext::kByStatus;
      break;
    default:
      fragment = rxnode::kDoctor;
      node.setString(doctor, r::kDoctor);
      break;
  }
  showWalkTitle(rxtext::kTitle, suffix);
}

int PrescriptionDoc::hasInterval() {
  if (!dialog) return 0;
  // The interval has no control on the form, so it is read from the dialog's record; 0 counts as
  // no interval.
  return dialog->getRecord().getString(r::kInterval).valueLong() != 0 ? 1 : 0;
}

void PrescriptionDoc::computeRxValue(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  // Filled in before the dose is read below, so a blank dose counts as 1 in the calculation.
  if (doseField && isBlankText(textOf(doseField))) doseField->setWindowText("1");
  const long quantity = textOf(quantityField).valueLong();
  const long interval = dialog->getRecord().getString(r::kInterval).valueLong();
  const long dose = textOf(doseField).valueLong();
  const int repeats = textOf(repeatsField).value();
  const auto days = prescriptionDays(quantity, interval, dose, repeats);
  String text;
  // A long has 32 bits on Windows: 2147483647 days is still shown, while 2147483648, like no
  // result at all, leaves the text empty and so clears Dur.
  if (days && *days <= 0x7FFFFFFFL) text.decimalTrim(static_cast<long>(*days)).lTrim();
  if (durationField) durationField->setWindowText(text.pText());
  enableDuration();
}

void PrescriptionDoc::enableDuration() {
  if (durationField) durationField->enableWindow(hasInterval() ? 0 : 1);
  // The row is updated too because paintHeader colours its Dur. label by the same interval test.
  if (quantityRow) quantityRow->updateWindow(nullptr, 1, 0);
}

void PrescriptionDoc::beforeShowRecord(Event& e) {
  e.handled = 0;
  enableDuration();
}

void PrescriptionDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (!dialog) return;
  if (lookUpCode == kDrugs) {
    const String sig = chosen.getString(col::rxcode::kSig);
    // A drug without directions of its own leaves those on the form, and their interval, as they
    // are.
    if (isBlankText(sig)) return;
    if (sigField) sigField->setWindowText(sig.pText());
    Record rec = dialog->getRecord();
    rec.setString(sig, r::kSig);
    rec.setString(chosen.getString(col::rxcode::kInterval), r::kInterval);
    dialog->setRecord(rec, 0, 0, 0, 0);
  } else if (lookUpCode == kFrequencies) {
    Record rec = dialog->getRecord();
    rec.setString(chosen.getString(col::rxfreq::kInterval), r::kInterval);
    dialog->setRecord(rec, 0, 0, 0, 0);
  } else {
    return;
  }
  Event none;
  // Runs last, since it reads the new interval back from the dialog's record.
  computeRxValue(none);
}

char PrescriptionDoc::shownStatus() {
  const String status = getRecord().getString(r::kStatus);
  // An empty status becomes a space, which is not the archived letter, so isEditable does not lock
  // a prescription that has no status yet.
  return status.length() ? status.pText()[0] : ' ';
}

int PrescriptionDoc::mayEdit() { return isShownDoctorAccepted(r::kDoctor); }

int PrescriptionDoc::isEditable() { return mayEdit() && shownStatus() != rxstatus::kArchived ? 1 : 0; }

void PrescriptionDoc::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kPrescription, blank, rxwalk::kByDoctor, -1);
}

void PrescriptionDoc::initRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  takeDoctorNames(rec, r::kDoctor, r::kDoctorSurname, r::kDoctorAlias);
  Date today;
  today.today();
  rec.setLong(today.dayNumber, r::kDate);
  rec.setString(String("1"), r::kDose);
  defaultCardProvince(rec);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void PrescriptionDoc::statusText(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const int index = rxstatus::indexOf(shownStatus());
  showStatusSuffix(index >= 0 ? rxtext::kFirstStatusSuffix + index : 0);
}

void PrescriptionDoc::validateRecord(Event& e) {
  if (!dialog) return;
  PatientDoc::validateRecord(e);
  if (e.handled) return;
  Record rec = dialog->getRecord();
  Event quiet;
  const int complete = checkPatientComplete(quiet, 0);
  // Replaces whatever status was there: a prescription loaded as P is written as C or I.
  rec.setString(letter(complete ? rxstatus::kCompleted : rxstatus::kIncomplete), r::kStatus);
  Date expiry;
  expiry.dayNumber = rec.getLong(r::kDate);
  // Expiry is the date plus the duration in days: day number 1000 with a duration of 30 gives
  // 1030. A blank date stays blank instead of having days added to its marker value.
  if (expiry.dayNumber != Date::kBlank) expiry += rec.getString(r::kDuration).value();
  rec.setLong(expiry.dayNumber, r::kExpiry);
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

String PrescriptionDoc::newPrescriptionNumber() {
  Window* frame = frameWindow();
  if (!frame) return String();
  // The flag is static and so shared; it is set just around nextNumber and must be cleared again
  // before returning.
  Qel::isOdometer = 1;
  const String value = frame->nextNumber(kNumberCounter, 0, 0);
  Qel::isOdometer = 0;
  // The same cut as a requisition's number.
  return String(kvo::clinical::requisitionNumber(value.pText()).c_str());
}

void PrescriptionDoc::writeRecord(Event& e) {
  PatientDoc::writeRecord(e);
  e.handled = 1;
  if (!dialog) return;
  // Taken before setRecord below can replace it, because the history of the patient and drug as
  // loaded has to be corrected too.
  Record loaded = dialog->getRecordLoaded();
  Record rec = dialog->getRecord();
  // Numbering needs a second write, as the base class has already been asked to store the row. If
  // no number could be had, the field stays blank and the next save tries again.
  if (isBlankText(rec.getString(r::kNumber))) {
    const String number = newPrescriptionNumber();
    if (number.length()) {
      rec.setString(number, r::kNumber);
      String key = rec.getString(r::kKey);
      Record written = formVue.write(rec, key);
      if (formVue.writeCode() == vcOk) rec = written;
      dialog->setRecord(rec, 1, 1, 0, 0);
    }
  }
  // After a change from drug A to drug B, this call refreshes or deletes A's history row and the
  // next one creates or refreshes B's. Both must follow the write, because they read the
  // prescriptions from the table and not from the dialog.
  updateDrugHistory(loaded, 0);
  updateDrugHistory(rec, 1);
}

void PrescriptionDoc::afterDelete(Event& e) {
  // Runs once the row is gone, so drugVue finds just the remaining prescriptions; the dialog's
  // record supplies the patient and drug to look for.
  if (dialog) updateDrugHistory(dialog->getRecord(), 0);
  e.handled = 1;
}

// Copies the expiry of the pair's last prescription, in index order, into the history row. Say two
// prescriptions expire on days 1030 and 1060: deleting the last one puts 1030 into the history,
// and deleting the other as well removes the history row. With a blank patient or drug neither
// view is searched and nothing is written.
void PrescriptionDoc::updateDrugHistory(Record prescription, int adding) {
  namespace hc = col::rxhistor;
  const String patient = prescription.getString(r::kPatient);
  const String drug = prescription.getString(r::kDrug);
  Record historyNode = pairNode(patient, drug, hc::kPatient, hc::kDrug);
  historyVue.body()->nodeFragment = 0;
  historyVue.setNodeRecord(historyNode);
  Record history = isBlankText(patient) || isBlankText(drug) ? Record() : historyVue.goBeg();
  Record rxNode = pairNode(patient, drug, r::kPatient, r::kDrug);
  drugVue.body()->nodeFragment = 0;
  drugVue.setNodeRecord(rxNode);
  Record last = isBlankText(patient) || isBlankText(drug) ? Record() : drugVue.goEnd();
  if (adding) {
    if (isBlankText(patient) || isBlankText(drug)) return;
    history.setString(patient, hc::kPatient);
    history.setString(drug, hc::kDrug);
    history.setLong(last.getLong(r::kExpiry), hc::kExpiry);
    // Empty when no history row was found, in which case the write adds one; otherwise the found
    // row is rewritten under its key.
    String key = history.getString(hc::kKey);
    historyVue.write(history, key);
    return;
  }
  if (history.isBlank()) return;
  if (last.isBlank()) {
    historyVue.del(history, 0);
    return;
  }
  history.setLong(last.getLong(r::kExpiry), hc::kExpiry);
  String key = history.getString(hc::kKey);
  historyVue.write(history, key);
}

void PrescriptionDoc::zoomNotes(Event& e) {
  e.handled = 0;
  if (!notesField) return;
  const String text = showNotePad(frameWindow(), notesField->getWindowText(), kNotePadWidth, kNotePadHeight, true);
  if (text == notesField->getWindowText()) return;
  notesField->setWindowText(text.pText());
}

// The order fixes the table positions 0 to 4 that PrescriptionForm.cpp names kRxTable to
// kDiagnosisTable; a table put in between would shift the links.
void PrescriptionDoc::tableList(List& tables) {
  for (int id : {tbl::kRx, tbl::kPatient, tbl::kDoctor, tbl::kRxcode, tbl::kDiagcode}) {
    tables.insert(new String(tablePath(id)));
  }
}

void PrescriptionDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = r::kEditDate;
  timeField = r::kEditTime;
}
