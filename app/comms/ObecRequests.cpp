/*
 * Decides for one patient at a time whether an eligibility request is due, puts its line into the
 * open outbox file and marks the record as pending. writeObecRequest does this for ordinary saves,
 * the appointment pass and the start-up pass, and leaves storing the record to its caller. The
 * start-up steps keep their place between calls in cursor members, because each call opens its own
 * view and seeks the patient again by key. Both steps end by setting a SETUP flag and its copy in
 * memory, which stops later calls.
 */
#include "app/comms/ObecRequests.h"

#include <windows.h>

#include <climits>

#include "app/claims/ClaimsListWindow.h"
#include "app/comms/ObecRequestFile.h"
#include "app/comms/ObecText.h"
#include "app/comms/RasFolders.h"
#include "app/comms/formats/ObecFiles.h"
#include "app/comms/rules/RasTree.h"
#include "app/documents/SetupLayout.h"
#include "app/documents/TableViews.h"
#include "app/documents/formats/PlainText.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

namespace ph = patientheader;
namespace pc = col::patient;
using tableviews::addLink;
using tableviews::openView;

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr int kPatientKey = 0;
constexpr int kTransferCounter = 9;
constexpr int kExclamation = 1;
constexpr int kExtraDaysLooked = 3;
// The appointment record: its patient key and date.
constexpr int kAppointmentPatient = 28;
constexpr int kAppointmentDate = 32;

std::string trimmed(const String& s) { return kvo::trimmedRight(s.pText()); }

String text(int id) { return String(id, 1); }

// Fields of the writer's own PATIENT view and of the start-up passes.
void patientLinks(List& links, bool withDates) {
  // Without dates, as in the start-up pass, neither birth date nor answer date is linked.
  // writeObecRequest does not miss them: it compares birth dates on ordinary saves only and takes
  // the answer date from its own stored copy.
  addLink(links, kPatientKey, kKey, pc::kPatkey, 0);
  if (withDates) addLink(links, ph::kBirthDate, Link::linkDate, pc::kBirthdate, 0);
  addLink(links, ph::kHealthNumber, kChar, pc::kHealthno, 0);
  addLink(links, ph::kCardProvince, kChar, pc::kHcprov, 0);
  addLink(links, ph::kVersion, kChar, pc::kVersion, 0);
  addLink(links, ph::kStatus, kChar, pc::kStatus, 0);
  addLink(links, ph::kEligibility, kChar, pc::kObecresp, 0);
  if (withDates) addLink(links, ph::kEligibilityDate, Link::linkDate, pc::kObecdate, 0);
}

long today() {
  Date d;
  d.today();
  return d.dayNumber;
}

// Steps one record on. n goes in as 1 and must still be 1 afterwards; otherwise the blank record
// returned ends the caller's loop.
Record nextOf(Vue& view, Record& at) {
  int n = 1;
  Record next = view.goOffSet(at, n, 0);
  return n == 1 ? next : Record();
}

}  // namespace

std::string ObecRequests::folder() {
  const kvo::comms::RasTreeNames names = rasfolders::names();
  return rasfolders::makeLocalFolder(dataDirectory ? dataDirectory() : std::string(),
                                     kvo::comms::practiceFolder(names, names.out, names.obec));
}

std::string ObecRequests::firstTransmittingAccount() {
  namespace dc = col::doctor;
  Vue doctors;
  List links(1);
  addLink(links, dc::kKey, kKey, dc::kKey, 0);
  addLink(links, dc::kProvider, kChar, dc::kProvider, 0);
  addLink(links, dc::kGroupno, kChar, dc::kGroupno, 0);
  addLink(links, dc::kRaspasswd, kChar, dc::kRaspasswd, 0);
  addLink(links, dc::kNoras, Link::linkLogical, dc::kNoras, 0);
  openView(doctors, links, {tbl::kDoctor}, tag::doctor::kGroup, String(dataDirectory().c_str()));
  for (Record d = doctors.goBeg(); !d.isBlank(); d = nextOf(doctors, d)) {
    if (d.getLong(dc::kNoras) != 0 || trimmed(d.getString(dc::kRaspasswd)).empty()) continue;
    return kvo::comms::transmissionAccount(trimmed(d.getString(dc::kGroupno)), trimmed(d.getString(dc::kProvider)));
  }
  return std::string();
}

// Prefers an open file. Without one it archives the sent files, then draws a number and creates a
// new file, so requests collect in one file until that stops taking lines.
std::string ObecRequests::currentRequestFile() {
  const std::string where = folder();
  if (where.empty()) return std::string();
  const std::string current = obecfile::firstFile(where, 0);
  if (!current.empty()) return where + current;
  for (std::string sent = obecfile::firstFile(where, 1); !sent.empty(); sent = obecfile::firstFile(where, 1)) {
    Qel::rasArchive(String(where.c_str()), String(sent.c_str()), 1);
    // firstFile would return the same name again if archiving left the file in place, so the loop
    // stops here instead of running forever.
    if (GetFileAttributesA((where + sent).c_str()) != INVALID_FILE_ATTRIBUTES) break;
  }
  const std::string account = firstTransmittingAccount();
  // Checked before nextNumber is called, so that no counter value is used up when there is no
  // account to name the file.
  if (account.empty() || !nextNumber) return std::string();
  const std::string site = Qel::pSiteNo ? trimmed(*Qel::pSiteNo) : std::string();
  const std::string name = kvo::comms::transferFileName(nextNumber(kTransferCounter, 0, 1).pText(), site);
  if (name.empty()) return std::string();
  const std::string path = where + account + name;
  return obecfile::createRequestFile(path) ? path : std::string();
}

Record ObecRequests::writeObecRequest(int keyField, Record& patient, int isInitPass, int isAppointmentPass) {
  const std::string healthNumber = trimmed(patient.getString(ph::kHealthNumber));
  const std::string status = trimmed(patient.getString(ph::kStatus));
  Vue lookUp;
  {
    List links(1);
    patientLinks(links, true);
    openView(lookUp, links, {tbl::kPatient}, tag::patient::kHealthno, String(dataDirectory().c_str()));
  }
  String key(healthNumber.c_str());
  int found = 0;
  Record stored = healthNumber.empty() ? Record() : lookUp.seek(key, found);
  // The seek may stop at another number, so the row counts only when its health number matches
  // exactly; otherwise the card is treated as new.
  if (trimmed(stored.getString(ph::kHealthNumber)) != healthNumber) stored = Record();
  const bool isStored = !stored.isBlank();
  const bool isVersionChanged = trimmed(stored.getString(ph::kVersion)) != trimmed(patient.getString(ph::kVersion));
  // Runs before the checking switch is tested, so an ordinary save can correct batched claims even
  // when checking is off or the card is from another province. It compares with the stored row and
  // therefore has to come before the caller writes the record.
  if (!Qel::noAutoReStatus && !isInitPass && !isAppointmentPass && isStored &&
      (isVersionChanged || stored.getLong(ph::kBirthDate) != patient.getLong(ph::kBirthDate))) {
    int failed = 0;
    correctBatchedClaims(patient.getString(keyField), failed);
  }
  const int isChanged = !isStored || isVersionChanged ||
                        trimmed(stored.getString(ph::kCardProvince)) != trimmed(patient.getString(ph::kCardProvince));
  if (!isObecOn || !isObecOn() || healthNumber.empty() || trimmed(patient.getString(ph::kCardProvince)) != "ON")
    return patient;
  kvo::comms::ObecRequestCase due;
  due.isInitPass = isInitPass;
  due.isAppointmentPass = isAppointmentPass;
  due.keyField = keyField;
  due.status = status;
  const long answered = stored.getLong(ph::kEligibilityDate);
  // A patient without an answer date gets the largest possible age; an answer stored on day 1000
  // and looked at on day 1030 gives 30.
  due.daysSinceAnswer = answered == 0 || answered == Date::kBlank ? LONG_MAX : today() - answered;
  due.isCardChanged = isChanged;
  if (!kvo::comms::isObecRequestDue(due)) return patient;
  const std::string path = currentRequestFile();
  if (path.empty()) return patient;
  const std::string line = kvo::comms::obecRequestLine(healthNumber, trimmed(patient.getString(ph::kVersion)));
  // The start-up pass appends without looking for the same line, since it began by deleting the
  // open files. If the write fails, the record keeps its status and is not marked pending for a
  // request that was not written.
  if (!obecfile::writeRequestLine(path, line, isInitPass)) return patient;
  if (kvo::comms::setsObecPending(status, isChanged)) {
    patient.setString(String("O"), ph::kStatus);
    patient.setString(String(), ph::kEligibility);
  }
  return patient;
}

void ObecRequests::requestObecForAppointments() {
  namespace sc = col::schedule;
  Vue appointments;
  {
    List links(1);
    addLink(links, 0, kKey, sc::kKey, 0);
    addLink(links, kAppointmentPatient, kChar, sc::kPatient, 0);
    addLink(links, kAppointmentDate, Link::linkDate, sc::kDate, 0);
    openView(appointments, links, {tbl::kSchedule}, tag::schedule::kDate, String(dataDirectory().c_str()));
  }
  Vue patients;
  {
    List links(1);
    patientLinks(links, true);
    openView(patients, links, {tbl::kPatient}, tag::patient::kPatkey, String(dataDirectory().c_str()));
  }
  const int days = appointmentDays ? (appointmentDays() < 1 ? 1 : appointmentDays()) : 3;
  Date day;
  day.today();
  int appointmentDaysSeen = 0;
  // The search starts tomorrow and goes on until enough days with appointments were found or the
  // extra days are used up. With days at 3, run on a Friday before an empty weekend, it passes
  // Saturday and Sunday and stops after Wednesday, the fifth day looked at; six is the limit.
  for (int looked = 0; looked < days + kExtraDaysLooked && appointmentDaysSeen < days; ++looked) {
    day += 1;
    String dayKey = day.ansi(1);
    int found = 0;
    int isAppointmentDay = 0;
    for (Record a = appointments.seek(dayKey, found); !a.isBlank() && a.getLong(kAppointmentDate) == day.dayNumber;
         a = nextOf(appointments, a)) {
      String patientKey = a.getString(kAppointmentPatient);
      int isPatient = 0;
      Record p = patients.seek(patientKey, isPatient);
      if (p.isBlank() || trimmed(p.getString(kPatientKey)) != trimmed(patientKey)) continue;
      if (trimmed(p.getString(ph::kHealthNumber)).empty()) continue;
      // Set before the status test, so a day still counts when all its patients already have "O"
      // or "R". Appointments without a known patient or a health number do not make it count.
      isAppointmentDay = 1;
      const std::string status = trimmed(p.getString(ph::kStatus));
      if (status == "O" || status == "R") continue;
      p = writeObecRequest(kPatientKey, p, 0, 1);
      String written;
      patients.write(p, written);
    }
    appointmentDaysSeen += isAppointmentDay;
  }
}

int ObecRequests::isWaiting() {
  if (isCommStation && !isCommStation()) return 1;
  return isUpgradeRunning && isUpgradeRunning() ? 1 : 0;
}

int ObecRequests::clearObecStatuses() {
  if (isObecCleared || isWaiting()) return 0;
  Vue view;
  {
    List links(1);
    addLink(links, kPatientKey, kKey, pc::kPatkey, 0);
    addLink(links, ph::kStatus, kChar, pc::kStatus, 0);
    openView(view, links, {tbl::kPatient}, tag::patient::kPatkey, String(dataDirectory().c_str()));
  }
  if (obecClearCursor.isBlank()) {
    obecClearCursor = view.goBeg();
  } else {
    // The cursor record comes from the view of an earlier call, so its key is looked up again in
    // this one.
    String key = obecClearCursor.getString(kPatientKey);
    int found = 0;
    obecClearCursor = view.seek(key, found);
  }
  if (!obecClearCursor.isBlank()) {
    const std::string status = trimmed(obecClearCursor.getString(ph::kStatus));
    if (status == "R" || status == "O") {
      obecClearCursor.setString(String(), ph::kStatus);
      String written;
      view.write(obecClearCursor, written);
    }
    obecClearCursor = nextOf(view, obecClearCursor);
    if (showStatus) showStatus(text(obectext::kClearing) + String(std::to_string(obecClearCount++).c_str()));
  }
  if (!obecClearCursor.isBlank()) return 1;
  if (writeSetupFlag) writeSetupFlag(SetupLayout::kObecCleared, 1);
  isObecCleared = 1;
  if (showStatus) showStatus(String());
  return 1;
}

void ObecRequests::deleteOpenRequestFiles() {
  const std::string where = folder();
  if (where.empty()) return;
  // Each deleted file drops out of the next search. A failed delete must end the loop, because the
  // same name would come back.
  for (std::string name = obecfile::firstFile(where, 0); !name.empty(); name = obecfile::firstFile(where, 0))
    if (!DeleteFileA((where + name).c_str())) return;
}

int ObecRequests::initObecRequests() {
  if (!isObecOn || !isObecOn() || isObecInited || isWaiting()) return 0;
  Vue view;
  {
    List links(1);
    patientLinks(links, false);
    openView(view, links, {tbl::kPatient}, tag::patient::kPatkey, String(dataDirectory().c_str()));
  }
  int isFirst = 0;
  if (obecInitCursor.isBlank()) {
    obecInitCursor = view.goBeg();
    // Done only when the pass starts: on later calls it would delete the lines this pass has
    // already written.
    deleteOpenRequestFiles();
    isFirst = 1;
  } else {
    String key = obecInitCursor.getString(kPatientKey);
    int found = 0;
    obecInitCursor = view.seek(key, found);
  }
  // A later call proves that there was a patient before, so only an empty table ends without the
  // message.
  const int hasPatients = !obecInitCursor.isBlank() || !isFirst;
  if (!obecInitCursor.isBlank()) {
    Record request = obecInitCursor;
    request = writeObecRequest(kPatientKey, request, 1, 0);
    String written;
    view.write(request, written);
    obecInitCursor = nextOf(view, obecInitCursor);
    if (showStatus) showStatus(text(obectext::kInitializing) + String(std::to_string(obecInitCount++).c_str()));
  }
  if (!obecInitCursor.isBlank()) return 1;
  if (writeSetupFlag) writeSetupFlag(SetupLayout::kObecInited, 1);
  isObecInited = 1;
  if (showStatus) showStatus(String());
  if (hasPatients) {
    MessageBeep(0);
    Record answers;
    Message::make(text(obectext::kInitDone).pText(), text(obectext::kInitDoneTitle).pText(), Message::kOk, kExclamation,
                  1, answers);
  }
  return 1;
}

void ObecRequests::recheckAllObec() {
  MessageBeep(0);
  Record answers;
  if (Message::make(text(obectext::kRecheckQuestion).pText(), text(obectext::kRecheckTitle).pText(),
                    Message::kYes | Message::kNo, Message::kQuestion, 1, answers) != Message::kAnswerYes)
    return;
  if (writeSetupFlag) writeSetupFlag(SetupLayout::kObecInited, 0);
  isObecInited = 0;
  // A blank cursor makes the next initObecRequests call start at the first patient and delete the
  // open files.
  obecInitCursor = Record();
  Qel::onIdle = 1;
}
