/*
 * Opens documents by type id from one table of rules. open() looks up the type's entry, runs its
 * guard, and then either brings an existing document forward, through reuseOpen when it is to be
 * reused, or builds a new one with the builder registered for the type. The active document's
 * patient travels in kPatientField of a record that was blank until then, and carryInto copies the
 * key on for types that read it from another field. Guard, pick and carry come before the build,
 * because a builder gets its arguments once.
 */
#include "app/shell/DocumentOpeners.h"

#include <windows.h>

#include <map>

#include "app/accounts/AccountDocuments.h"
#include "app/admin/AdminDocuments.h"
#include "app/admin/ScreenPreviewWindow.h"
#include "app/claims/ClaimDocuments.h"
#include "app/clinical/EncounterDocuments.h"
#include "app/clinical/LabDocuments.h"
#include "app/clinical/PrescriptionDocuments.h"
#include "app/comms/CommsDocuments.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/FormWindow.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/ServiceText.h"
#include "app/documents/TableLocator.h"
#include "app/ministry/MinistryDocuments.h"
#include "app/patients/PatientDocuments.h"
#include "app/reference/ReferenceDocuments.h"
#include "app/schedule/ScheduleDocuments.h"
#include "app/shell/DoctorLogOn.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"

namespace {

using O = DocumentOpeners;

// Every opener: its guard, its reuse rule, the patient it carries and what
// its document is built with.
constexpr O::Entry entries[] = {
    {doc::kAddresses, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kClaimList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kDiagCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kDefaults, O::kSupervisorGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kDoctors, O::kSupervisorGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kDoctorHours, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kFeeCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kMohBatches, O::kSupervisorThenDoctor, 0, O::kNoCarry, O::kGivenDoctor},
    {doc::kHospitals, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kInsurers, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kLabCodes, O::kLaboratoryPick, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kLabReportList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kLabRequisitionList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kAccessCode, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kMail, O::kMailThenDoctor, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kMailList, O::kMailThenDoctor, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPatientCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kPatientInfo, O::kNoGuard, -1, O::kNoCarry, O::kGivenRecord},
    {doc::kPatientInsurer, O::kDoctorGuard, -1, O::kNoCarry, O::kGivenRecord},
    {doc::kClaim, O::kDoctorGuard, 1, O::kCarry, O::kGivenRecord},
    {doc::kServiceList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPatientLabList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kLabReport, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kLabRequisition, O::kDoctorGuard, 1, O::kCarry, O::kGivenRecord},
    {doc::kPatientList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kCashReceipt, O::kDoctorGuard, 1, O::kCarryToPayer, O::kGivenRecord},
    {doc::kAppointment, O::kNoGuard, 1, O::kCarry, O::kGivenRecord},
    {doc::kScheduleList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPayerStatement, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kEncounter, O::kDoctorGuard, 1, O::kCarry, O::kGivenRecord},
    {doc::kEncounterList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPaymentList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kRasLog, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kReapptCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kReferringDoctors, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kReportQuery, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kDrugCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kScheduleGroups, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kDailySummary, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kMonthSchedule, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kMultiDoctorSchedule, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kDailyDetail, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kRecurringAppointments, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kWeekSchedule, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kSetup, O::kNoGuard, 0, O::kNoCarry, O::kGivenSetup},
    {doc::kCardReaderSetup, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenSetup},
    {doc::kCommSetup, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenSetup},
    {doc::kRefreshSetup, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenSetup},
    {doc::kSuperCodes, O::kNoGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kMohProcessing, O::kSupervisorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kReportDefinitions, O::kSupervisorGuard, 1, O::kNoCarry, O::kGivenRecord},
    {doc::kCompletedEncounters, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kHealthCare, O::kDoctorGuard, 1, O::kCarryToHealthCare, O::kGivenRecord},
    {doc::kPrescription, O::kDoctorGuard, 1, O::kCarry, O::kGivenRecord},
    {doc::kDrugUsageDetail, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPrescriptionList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kDrugUsageList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kPrescriptionStatusList, O::kDoctorGuard, 0, O::kNoCarry, O::kGivenRecord},
    {doc::kTodoList, O::kNoGuard, 0, O::kNoCarry, O::kGivenRecord},
};

// Every subsystem's documents.
DocumentBuilders documentBuilders() {
  // A type that none of these calls registers keeps its entry and its guard, but open() ends in
  // notImplemented for it.
  DocumentBuilders builders;
  addReferenceDocuments(builders);
  addPatientDocuments(builders);
  addClaimDocuments(builders);
  addAccountDocuments(builders);
  addMinistryDocuments(builders);
  addScheduleDocuments(builders);
  addEncounterDocuments(builders);
  addAdminDocuments(builders);
  addLabDocuments(builders);
  addPrescriptionDocuments(builders);
  addCommsDocuments(builders);
  return builders;
}

}  // namespace

DocumentOpeners::DocumentOpeners(DoctorLogOn& logOn, PasswordGuard& guard, SiteSettings& settings,
                                 TableLocator& locator)
    : builders(documentBuilders()), logOn(logOn), guard(guard), settings(settings), locator(locator) {
  // A default that the owner may replace. open() tests it before the call, so an emptied function
  // makes a missing document fail without a message.
  notImplemented = [] { frame::notImplemented(); };
}

// The answer points into the constant table, so it stays valid for the whole run. Null means an
// unknown type, which open() treats like a refused guard.
const DocumentOpeners::Entry* DocumentOpeners::entryOf(int typeId) {
  for (const Entry& entry : entries) {
    if (entry.typeId == typeId) return &entry;
  }
  return nullptr;
}

// Tells where to read the patient key in a document that gives its patient away; what a new
// document takes is decided by its entry's carry. An active encounter list is read at field 0, and
// a claim opened from it receives that key in kPatientField.
int DocumentOpeners::patientFieldOf(int typeId) {
  switch (typeId) {
    case doc::kPatientInfo:
    case doc::kPatientInsurer:
    case doc::kServiceList:
    case doc::kPatientLabList:
    case doc::kEncounterList:
    case doc::kScheduleList:
    case doc::kPayerStatement:
    case doc::kHealthCare:
    case doc::kPrescriptionList:
    case doc::kDrugUsageList:
      return 0;
    case doc::kClaim:
    case doc::kLabReport:
    case doc::kLabRequisition:
    case doc::kCashReceipt:
    case doc::kAppointment:
    case doc::kEncounter:
    case doc::kPrescription:
    case doc::kDrugUsageDetail:
      return kPatientField;
    default:
      return -1;
  }
}

int DocumentOpeners::isRasDisabled() { return logOn.doctorRecord.getLong(logondoctor::kNoRas) != 0; }

int DocumentOpeners::requireSupervisor() { return askSupervisor ? askSupervisor() : guard.requireSupervisor(); }

int DocumentOpeners::passesGuard(const Entry& entry) {
  switch (entry.guard) {
    case kDoctorGuard:
      return logOn.requireDoctorLogon();
    case kSupervisorGuard:
      return requireSupervisor();
    case kSupervisorThenDoctor:
      // The supervisor is asked first, and a refusal there skips the log-on check and its beep.
      return requireSupervisor() && logOn.requireDoctorLogon();
    case kMailThenDoctor:
      // Tested ahead of the log-on check, so a doctor with this flag gets the error message and no
      // mail document.
      if (isRasDisabled()) {
        MessageBeep(0);
        Record none;
        Message::make(text::services::kRasDisabled, text::services::kError, Message::kOk, Message::kStop, 1, none);
        return 0;
      }
      return logOn.requireDoctorLogon();
    // kLaboratoryPick passes here too: open() asks for the laboratory itself, and only when a
    // document has to be built.
    default:
      return 1;
  }
}

void DocumentOpeners::tellDoctorChanged() {
  for (FormWindow* document : openDocuments()) document->doctorChanged();
}

int DocumentOpeners::carryPatient(Record& record) {
  // A record the caller has filled wins over the active document's patient.
  if (!record.isBlank()) return 0;
  // Holds, for each patient-bound type, the last match in the order of openDocuments(). The active
  // document gives its patient only if it is that last match for one of its types.
  std::map<int, FormWindow*> lastOfType;
  for (FormWindow* document : openDocuments()) {
    for (const Entry& entry : entries) {
      if (patientFieldOf(entry.typeId) >= 0 && document->isA(static_cast<ClassType>(entry.typeId))) {
        lastOfType[entry.typeId] = document;
      }
    }
  }
  FormWindow* active = activeDocument();
  if (!active) return 0;
  // The map runs in ascending type id, so if isA matched the active document to several types, the
  // lowest id decides which field is read.
  for (const auto& [typeId, document] : lastOfType) {
    if (document != active) continue;
    Record current = active->getRecord();
    record.setString(current.getString(patientFieldOf(typeId)), kPatientField);
    // Also 1 when the key just copied is empty, as in a patient not yet saved; carryInto tests the
    // length for that reason.
    return 1;
  }
  return 0;
}

// Leaves the key in kPatientField and adds a second copy where the type needs one. For a cash
// receipt, patient "123" ends up in both kPatientField and kPayerField; for health care it is in
// kPatientField and field 0.
int DocumentOpeners::carryInto(const Entry& entry, Record& record) {
  if (entry.carry == kNoCarry || !carryPatient(record)) return 0;
  if (!record.getString(kPatientField).length()) return 0;
  if (entry.carry == kCarryToPayer) record.setString(record.getString(kPatientField), kPayerField);
  if (entry.carry == kCarryToHealthCare) record.setString(record.getString(kPatientField), 0);
  return 1;
}

void DocumentOpeners::handBackCarried(const Entry& entry, FormWindow& document) {
  if (entry.carry == kCarryToHealthCare) return;
  Record current = document.getRecord();
  // Gives the form the record the document now holds, so the carried key belongs to the starting
  // state and not to the user's edits. A document without a dialog is left as it is.
  if (Dialog* form = document.pDialog()) form->setRecord(current, 0, 1, 1, 0);
}

FormWindow* DocumentOpeners::reuseOpen(const Entry& entry, FormWindow& document, int first, int second,
                                       Record& given) {
  // The patient on show is read before the open document comes forward;
  // the document's own patient only once its save gave it a key.
  const bool wasActive = activeDocument() == &document;
  Record carried = given;
  int carries = carryInto(entry, carried);
  document.activate();
  Dialog* form = document.pDialog();
  // When the save fails, the document stays in front with its record untouched. The caller still
  // gets the document, so a non-null answer does not prove that the requested record is on show.
  if (!form || !form->doSaveRecord()) return &document;
  // A given record has the first claim. If showGiven declines it, the form ends up blank, because
  // carryPatient does not write into a record that is already filled.
  if (!given.isBlank() && document.showGiven(first, second, given)) return &document;
  if (wasActive) {
    // Starts again from the given record, since the first attempt may have filled carried and
    // carryPatient accepts only a blank one. Example: a new patient's key is empty before
    // doSaveRecord() and set after it, so only this second read finds it.
    carried = given;
    carries = carryInto(entry, carried);
  }
  if (!carries) {
    // With no patient to carry, the saved record is cleared from the form to make room for a new
    // entry.
    Record blank;
    form->setRecord(blank, 1, 1, 0, 0);
    return &document;
  }
  document.gotoRecord(carried);
  handBackCarried(entry, document);
  return &document;
}

FormWindow* DocumentOpeners::open(int typeId, Record& record, int first, int second, int reuse) {
  const Entry* entry = entryOf(typeId);
  // The guard runs before the search for an open document, so even bringing one forward needs the
  // password or the log-on.
  if (!entry || !passesGuard(*entry)) return nullptr;
  // Only a negative entry listens to the caller: kPatientInfo (-1) follows the reuse argument,
  // while kClaim (1) reuses its open document even when the caller passes 0.
  const int reuseFlag = entry->reuse < 0 ? reuse : entry->reuse;
  if (FormWindow* document = documentOfType(typeId)) {
    if (reuseFlag) return reuseOpen(*entry, *document, first, second, record);
    findDocument(typeId, 0);
    return document;
  }
  Args args;
  args.first = first;
  args.second = second;
  args.record = record;
  // Reached only when no document of the type is open, so an open laboratory codes document is
  // reused without asking for a laboratory again.
  if (entry->guard == kLaboratoryPick) {
    Record chosen;
    // An unset pick list, a button other than OK or an empty choice opens nothing, and leaves the
    // locator and labId at the previous laboratory.
    if (!pickLaboratory || pickLaboratory(chosen) != Message::kAnswerOk || chosen.isBlank()) return nullptr;
    // Set before the builder runs, so that a table looked up during the build is already the
    // chosen laboratory's.
    locator.labCodeTable = chosen.getString(3);
    labId = chosen.getString(2);
    args.record.setString(labId, kLabIdField);
  }
  // Either replacement drops the whole record prepared so far, including what the caller passed
  // in.
  if (entry->given == kGivenDoctor) args.record = logOn.doctorRecord;
  if (entry->given == kGivenSetup) args.record = settings.setupRecord;
  const auto builder = builders.find(typeId);
  // Found out only after the guard, so a user who is refused does not learn that the document is
  // missing.
  if (builder == builders.end() || !builder->second) {
    if (notImplemented) notImplemented();
    return nullptr;
  }
  // Has to come before the build, which reads args. A record already filled by the caller, the
  // doctor or the setup blocks the carry.
  const int carried = carryInto(*entry, args.record);
  FormWindow* document = builder->second(args);
  // A builder may answer null, which is passed on to the caller.
  if (document && carried) handBackCarried(*entry, *document);
  return document;
}

FormWindow* DocumentOpeners::openScreenPreview() {
  // Goes past the entries table, so no guard is asked and no patient is carried.
  Record none;
  return new ScreenPreviewWindow(none, 0);
}
