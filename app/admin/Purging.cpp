/*
 * Runs a purge as a chain of steps, handling at most one main record per call. startPurgingClicked
 * sets purgeStep and starts the job; each call of purgeRecords then carries out the current step
 * and decides the next one. purgeRecord is the cursor shared by the steps: begin places it on the
 * first record, a purge method either deletes that record and receives its successor or returns 0,
 * and carryOn then moves on or closes the group. Patients come last, because the earlier steps may
 * remove the last records that refer to them.
 */
#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/admin/SetupWindow.h"
#include "app/documents/DocumentFrame.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/services/Sound.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "app/claims/ClaimLayout.h"

// Purging from the set-up window: archived claims with their items,
// laboratory requisitions and reports, encounter records with their voice
// notes, and patients nothing refers to any more, one record per idle call.
// A patient counts as referred to when any claim, requisition, report,
// appointment or encounter begins with the patient's key in its order by
// patient.

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
// Set on the link fields by which a view can be narrowed, kOwner and kDoctor; a record with that
// field filled is then given to setNodeRecord.
constexpr long kNodeGroup = 0x10000000L;

// Record fields of the views.
constexpr int kKey = 0;
constexpr int kSurname = 2;
constexpr int kOwner = 3;
constexpr int kDoctor = 29;
constexpr int kClaimPatient = 30;
constexpr int kClaimNumber = 48;
constexpr int kClaimStatus = 41;
constexpr int kClaimDate = 37;
constexpr int kRequestCross = 32;
constexpr int kRequestDate = 33;
constexpr int kRequestNumber = 35;
constexpr int kRequestPatient = 36;
constexpr int kReportCross = 30;
constexpr int kReportDate = 31;
constexpr int kReportNumber = 34;
constexpr int kReportPatient = 36;
constexpr int kSchedulePatient = 28;
constexpr int kVisitDate = 30;
constexpr int kVisitPatient = 31;
constexpr int kVisitWave = 33;

// The orders of the views.
constexpr int kClaimsByDoctor = 1;
constexpr int kClaimsByPatient = 5;
constexpr int kByKey = 0;
// Order numbers belong to a table, so the same 1 means by owner for items, by name for patients
// and by doctor for claims and visits.
constexpr int kByOwner = 1;
constexpr int kByName = 1;
constexpr int kByPatient = 3;
constexpr int kVisitsByDoctor = 1;

// A Start step finds the first record of its group, and the step after it handles that group
// record by record. kFinish has no case of its own in purgeRecords and is met by the default
// branch.
enum Step {
  kSetUp = 0,
  kClaimsStart = 1,
  kClaim = 2,
  kRequestsStart = 3,
  kRequest = 4,
  kReportsStart = 5,
  kReport = 6,
  kPrescriptions = 7,
  kVisitsStart = 9,
  kVisit = 10,
  kPatientsStart = 11,
  kPatient = 12,
  kFinish = 13,
};

void link(List& links, int field, long flags, int column) { links.insert(new Link(field, flags, column, 0, 0)); }

// The field numbers in links decide where each column lands in the view's records, so they must
// agree with the constants above; index picks the order in which the view is walked.
void openView(Vue& view, List& links, const String& path, int index) {
  List paths(1);
  paths.insert(new String(path));
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = index;
}

// A blank node record lifts the restriction to one owner or doctor. It is set after each group so
// that later seeks and walks in the same view see all rows.
void clearNode(Vue& view) {
  Record whole;
  view.setNodeRecord(whole);
}

// Deletes every row of the view's node, one after the other.
void deleteNode(Vue& view) {
  // goBeg is called again after each delete because the former first row is gone.
  for (Record row = view.goBeg(); !row.isBlank(); row = view.goBeg()) {
    int deleted = 0;
    view.del(row, 0, deleted);
    // A row that cannot be deleted would be returned by goBeg again and again, so the loop has to
    // end here.
    if (!deleted) return;
  }
}

// A box that was not created counts as not ticked, and its group is passed over.
bool isChecked(Window* box) { return box && box->getCheck(); }

}  // namespace

// Opens the views of claim items and of patients. The items carry the claim key as a node field,
// which lets purgeArchivedClaim narrow the view to one claim.
void SetupWindow::makePurgeViews() {
  List services(1);
  link(services, kKey, kChar, col::service::kItemkey);
  link(services, kOwner, kChar | kNodeGroup, col::service::kClaimkey);
  openView(serviceView, services, tablePath(tbl::kService), kByOwner);
  List patients(1);
  link(patients, kKey, kChar, col::patient::kPatkey);
  link(patients, kSurname, kChar, col::patient::kSurname);
  openView(patientView, patients, tablePath(tbl::kPatient), kByName);
}

// Opens the remaining views on the first purge; purgeViewsReady keeps later runs from opening them
// again.
void SetupWindow::makeLaterPurgeViews() {
  namespace rq = col::labreq;
  namespace rp = col::labrepor;
  List requests(1);
  link(requests, kKey, kChar, rq::kKey);
  link(requests, kRequestNumber, kChar, rq::kReqno);
  link(requests, kRequestCross, kChar, rq::kXref);
  link(requests, kRequestDate, kDate, rq::kDate);
  link(requests, kRequestPatient, kChar | Link::linkReadOnly, rq::kPatient);
  openView(labRequestView, requests, tablePath(tbl::kLabreq), kByKey);
  List tests(1);
  link(tests, kKey, kChar, col::labreqte::kKey);
  link(tests, kOwner, kChar | kNodeGroup, col::labreqte::kReqkey);
  openView(labTestView, tests, tablePath(tbl::kLabreqte), kByOwner);
  List reports(1);
  link(reports, kKey, kChar, rp::kKey);
  link(reports, kReportNumber, kChar, rp::kReportno);
  link(reports, kReportCross, kChar, rp::kXref);
  link(reports, kReportDate, kDate, rp::kDate);
  link(reports, kReportPatient, kChar | Link::linkReadOnly, rp::kPatient);
  openView(labReportView, reports, tablePath(tbl::kLabrepor), kByKey);
  List cross(1);
  link(cross, kKey, kChar, col::labreqxr::kKey);
  openView(labCrossView, cross, tablePath(tbl::kLabreqxr), kByKey);
  List appointments(1);
  link(appointments, kKey, kChar, col::schedule::kKey);
  link(appointments, kSchedulePatient, kChar, col::schedule::kPatient);
  // Opened by patient from the start, since appointments are not purged here but only searched by
  // hasDependants.
  openView(scheduleView, appointments, tablePath(tbl::kSchedule), kByPatient);
  List visits(1);
  link(visits, kKey, kChar, col::visit::kKey);
  link(visits, kDoctor, kChar | kNodeGroup, col::visit::kDoctor);
  link(visits, kVisitDate, kDate, col::visit::kDate);
  link(visits, kVisitWave, kChar, col::visit::kWavefile);
  link(visits, kVisitPatient, kChar | Link::linkReadOnly, col::visit::kPatient);
  openView(visitView, visits, tablePath(tbl::kVisit), kVisitsByDoctor);
}

void SetupWindow::startPurgingClicked(Event& e) {
  e.handled = 0;
  DocumentFrame& frame = DocumentFrame::get();
  // The supervisor check is reached only after a successful doctor log-on, and the question only
  // after both.
  if (!frame.requireDoctorLogon() || !frame.requireSupervisor()) return;
  Record none;
  if (Message::make(text::admin::kStartPurging, text::admin::kPurgingTitle, Message::kYes | Message::kNo,
                    Message::kQuestion, 1, none) != Message::kAnswerYes) {
    return;
  }
  // The step is reset before the job starts, because the first call of purgeRecords acts on
  // whatever purgeStep holds.
  purgeStep = kSetUp;
  startJob(&SetupWindow::purgeRecords);
}

// Moves the group on by one record; at the group's end, on to the step.
void SetupWindow::nextPurgeRecord(Vue& view, int nextStep) {
  int moved = 1;
  // moved goes in as the distance wanted and comes back as the distance covered; 0 means there was
  // no further record.
  purgeRecord = view.goOffSet(purgeRecord, moved, 0);
  if (moved != 0 && !purgeRecord.isBlank()) return;
  clearNode(view);
  purgeStep = nextStep;
}

// The deleted record's successor continues the group; without one the
// group ends.
int SetupWindow::purgeArchivedClaim() {
  progressText = purgeRecord.getString(kClaimNumber);
  const String status = purgeRecord.getString(kClaimStatus);
  // The status must be exactly one character long before that character is compared, so an empty
  // status is never read as archived.
  const bool archived = status.length() == 1 && status.pText()[0] == claimstatus::kArchived;
  // The ending date itself is included: with an ending day number of 5000, a claim of day 5000 is
  // purged and one of day 5001 stays. The 0 returned makes carryOn step past the claim.
  if (!archived || purgeRecord.getLong(kClaimDate) > purgeEndingDate()) return 0;
  Record owner;
  // The items are found through the claim's key, so they are deleted while the claim is still in
  // purgeRecord; the del below replaces it with the next claim.
  owner.setString(purgeRecord.getString(kKey), kOwner);
  serviceView.setNodeRecord(owner);
  deleteNode(serviceView);
  clearNode(serviceView);
  const String number = progressText;
  int deleted = 0;
  purgeRecord = archiveView.del(purgeRecord, 0, deleted);
  if (!deleted) return 0;
  progressText = String(text::admin::kPurged, 1) + number;
  anyPurged = 1;
  return 1;
}

// Deletes the cross-reference row named by a requisition or a report. Both may name the same key:
// whichever comes second finds no row, and nothing more happens. A key that is empty after
// trimming is ignored.
void SetupWindow::deleteCrossReference(const String& key) {
  String wanted(key);
  wanted.trim();
  if (!wanted.length()) return;
  int found = 0;
  Record row = labCrossView.seek(wanted, found);
  if (found && !row.isBlank()) labCrossView.del(row, 0);
}

// Takes the requisition's tests and its cross-reference before the requisition itself, since both
// are reached through fields of the record that del replaces.
int SetupWindow::purgeRequisition() {
  progressText = purgeRecord.getString(kRequestNumber);
  if (purgeRecord.getLong(kRequestDate) > purgeEndingDate()) return 0;
  Record owner;
  owner.setString(purgeRecord.getString(kKey), kOwner);
  labTestView.setNodeRecord(owner);
  deleteNode(labTestView);
  clearNode(labTestView);
  deleteCrossReference(purgeRecord.getString(kRequestCross));
  const String number = progressText;
  int deleted = 0;
  purgeRecord = labRequestView.del(purgeRecord, 0, deleted);
  if (!deleted) return 0;
  progressText = String(text::admin::kPurged, 1) + number;
  anyPurged = 1;
  return 1;
}

// Follows the same course as purgeRequisition, but a report has no child rows here, only its
// cross-reference.
int SetupWindow::purgeReport() {
  progressText = purgeRecord.getString(kReportNumber);
  if (purgeRecord.getLong(kReportDate) > purgeEndingDate()) return 0;
  deleteCrossReference(purgeRecord.getString(kReportCross));
  const String number = progressText;
  int deleted = 0;
  purgeRecord = labReportView.del(purgeRecord, 0, deleted);
  if (!deleted) return 0;
  progressText = String(text::admin::kPurged, 1) + number;
  anyPurged = 1;
  return 1;
}

int SetupWindow::purgeVisit() {
  progressText = purgeRecord.getString(kKey);
  if (purgeRecord.getLong(kVisitDate) > purgeEndingDate()) return 0;
  // The name of the voice file is read before the delete, because afterwards purgeRecord belongs
  // to the next visit. A visit without a voice note has an empty name and skips the call.
  String wave = purgeRecord.getString(kVisitWave);
  if (wave.length()) Sound::delWaveFile(wave);
  const String key = progressText;
  int deleted = 0;
  purgeRecord = visitView.del(purgeRecord, 0, deleted);
  if (!deleted) return 0;
  progressText = String(text::admin::kPurged, 1) + key;
  anyPurged = 1;
  return 1;
}

// Searches each view for the patient's key and stops at the first hit. The views must be in their
// order by patient and not narrowed to a node; kPatientsStart sets those orders before the first
// patient is looked at.
int SetupWindow::hasDependants(const String& patientKey) {
  const struct {
    Vue* view;
    int recordField;
  } referrers[] = {{&archiveView, kClaimPatient},  {&labRequestView, kRequestPatient}, {&labReportView, kReportPatient},
                   {&scheduleView, kSchedulePatient}, {&visitView, kVisitPatient}};
  for (const auto& r : referrers) {
    if (r.view->seekExists(patientKey, r.recordField)) return 1;
  }
  return 0;
}

// No date is compared here: a patient goes when hasDependants finds nothing, whatever the ending
// date.
int SetupWindow::purgePatient() {
  progressText = purgeRecord.getString(kSurname);
  if (hasDependants(purgeRecord.getString(kKey))) return 0;
  const String surname = progressText;
  int deleted = 0;
  purgeRecord = patientView.del(purgeRecord, 0, deleted);
  if (!deleted) return 0;
  progressText = String(text::admin::kPurged, 1) + surname;
  anyPurged = 1;
  return 1;
}

void SetupWindow::purgeRecords(Event& e) {
  e.handled = 1;
  const Rect dateAt(84, 3, 80, 19);
  // After a delete the record in hand is already the next one.
  auto carryOn = [this](int purged, Vue& view, int nextStep) {
    // Nothing was deleted, so the cursor still stands on the record just examined and has to be
    // moved. After a delete, moving it again would skip a record.
    if (!purged) {
      nextPurgeRecord(view, nextStep);
    } else if (purgeRecord.isBlank()) {
      clearNode(view);
      purgeStep = nextStep;
    }
  };
  // Positions the cursor for a group. An unticked group leaves purgeRecord blank and therefore
  // takes the same way out as an empty one, straight to nextStep. The order is set on every run,
  // since the patient step of an earlier run may have left the view in another one.
  auto begin = [this](bool ticked, Vue& view, int index, int firstStep, int nextStep, bool byDoctor) {
    purgeRecord = Record();
    if (ticked) {
      view.body()->indexNumber = index;
      if (byDoctor) {
        // Claims and visits are limited to the node that doctorNode supplies; laboratory records
        // and patients are walked as a whole.
        Record node = doctorNode();
        view.setNodeRecord(node);
      }
      purgeRecord = view.goBeg();
    }
    if (purgeRecord.isBlank()) {
      clearNode(view);
      purgeStep = nextStep;
    } else {
      purgeStep = firstStep;
    }
  };
  switch (purgeStep) {
    case kSetUp:
      // The later views must be open before the next step, which may already work on one of them.
      if (!purgeViewsReady) makeLaterPurgeViews();
      purgeViewsReady = 1;
      if (logOnButton) SetFocus(logOnButton->hwnd());
      showProgress(purgeProgress, purgeDate, purgeDateGroup, dateAt, 1);
      enableJobButtons(0);
      isPurging = 1;
      // Cleared for each run, since finishJob picks its closing message by this flag.
      anyPurged = 0;
      purgeStep = kClaimsStart;
      break;
    case kClaimsStart:
      begin(isChecked(purgeBoxes[kArchivedClaims]), archiveView, kClaimsByDoctor, kClaim, kRequestsStart, true);
      break;
    case kClaim:
      carryOn(purgeArchivedClaim(), archiveView, kRequestsStart);
      break;
    case kRequestsStart:
      begin(isChecked(purgeBoxes[kLabGroup]), labRequestView, kByKey, kRequest, kReportsStart, false);
      break;
    case kRequest:
      carryOn(purgeRequisition(), labRequestView, kReportsStart);
      break;
    case kReportsStart:
      begin(isChecked(purgeBoxes[kLabGroup]), labReportView, kByKey, kReport, kPrescriptions, false);
      break;
    case kReport:
      carryOn(purgeReport(), labReportView, kPrescriptions);
      break;
    case kPrescriptions:
      // This step has no records to walk and only hands on to the visits.
      purgeStep = kVisitsStart;
      break;
    case kVisitsStart:
      begin(isChecked(purgeBoxes[kVisitGroup]), visitView, kVisitsByDoctor, kVisit, kPatientsStart, true);
      break;
    case kVisit:
      carryOn(purgeVisit(), visitView, kPatientsStart);
      break;
    case kPatientsStart:
      // From here on the referring views are searched by patient, not walked. This is done once,
      // after their own groups are finished, because changing the order during a group would upset
      // its walk.
      archiveView.body()->indexNumber = kClaimsByPatient;
      for (Vue* v : {&labRequestView, &labReportView, &scheduleView, &visitView}) v->body()->indexNumber = kByPatient;
      begin(isChecked(purgeBoxes[kPatientGroup]), patientView, kByName, kPatient, kFinish, false);
      break;
    case kPatient:
      carryOn(purgePatient(), patientView, kFinish);
      break;
    default:
      isPurging = 0;
      progressText = String();
      // The claims view goes back to its order by doctor, which the patient step had replaced.
      archiveView.body()->indexNumber = kClaimsByDoctor;
      showProgress(purgeProgress, purgeDate, purgeDateGroup, dateAt, 0);
      if (purgeProgress) purgeProgress->setWindowText("");
      finishJob(anyPurged, text::admin::kPurgingComplete, text::admin::kNonePurged, text::admin::kPurgingTitle);
      // Returns before the common line below, as the progress display has already been hidden and
      // emptied.
      return;
  }
  if (purgeProgress) purgeProgress->setWindowText(progressText.pText() ? progressText.pText() : "");
}
