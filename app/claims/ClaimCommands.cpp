/*
 * Runs the commands that make or change claims in bulk through the same form the user types in.
 * Each one first saves what is on the form or in the grid row, and stops if that fails; the date
 * commands then ask for dates and a confirmation. New claims are put into the dialog with
 * setRecord and stored by saveForm, while single items are written straight through gridVue. The
 * members copySource, isCopy and fromAppointment are set only for the duration of such a step and
 * cleared after it.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimTexts.h"
#include "app/claims/ClaimViews.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

// The claim document's commands: Correct, Copy (the claim to dates), Multi
// (an item to dates) and Inc's (incomplete claims from the day's
// appointments).

namespace {

namespace r = claimrec;
namespace ir = itemrec;

constexpr const char* kZeroAmount = "      0.00";
constexpr int kCppNumber = 61;
constexpr int kMultiSelect = 1;
constexpr int kSingleSelect = 0;
// The message box's exclamation icon.
constexpr int kExclamation = 1;

// The appointment fields of the SCHEDULE view.
namespace appt {
constexpr int kKey = 0;
constexpr int kPatient = 28;
constexpr int kDoctor = 30;
constexpr int kDate = 48;
constexpr int kClaimed = 50;
}  // namespace appt

int say(int textId, int titleId, int buttons, int icon) {
  Record answers;
  return Message::make(textId, titleId, buttons, icon, 1, answers);
}

// The dates of a calendar run modally beside the frame: field 0 the date
// under the cursor, fields 1, 2, ... the dates picked in multi-select mode.
int runCalendar(int style, Record& chosen) {
  Window** applic = Qel::pApplic();
  // Without a main window there is nothing to run beside, which callers see as a cancelled
  // calendar.
  if (!applic || !*applic) return Calendar::kCancelled;
  Attr attr(nullptr, Rect(0, 0, 0, 0), String());
  CallBack none;
  auto* calendar = new Calendar(attr, none);
  calendar->setWindowLong(Date().today().dayNumber);
  calendar->setStyle(style);
  WindowGuard guard(calendar);
  List rows(0);
  String text;
  const int answer = runModalLookUp(*applic, calendar, chosen, rows, text);
  // The calendar may already be gone when the modal run returns, so it is closed only if the guard
  // still finds it alive.
  if (guard.alive()) calendar->close();
  return answer;
}

std::vector<long> datesOf(Record& chosen) {
  std::vector<long> dates;
  // The first field that reads zero ends the list, and field 0 is left out: with 45010, 45012,
  // 45015, 0 the answer is 45012 and 45015.
  for (int field = 1; chosen.getLong(field) != 0; ++field) dates.push_back(chosen.getLong(field));
  return dates;
}

// The count of dates followed by the question's text.
int confirmCount(std::size_t count, int textId, int titleId) {
  // The number and the text are joined directly, so a space between them has to come from the text
  // itself.
  const String text = String(std::to_string(count).c_str()) + String(textId, 1);
  Record answers;
  return Message::make(text.pText(), titleId, Message::kYes | Message::kNo, Message::kQuestion, 1, answers);
}

}  // namespace

// Also answers 0 when there is no dialog, which is why the commands may use dialog freely once
// this has succeeded.
int ClaimDoc::saveForm() { return dialog && dialog->doSaveRecord() ? 1 : 0; }

std::vector<long> ClaimDoc::pickDates(int& chosen) {
  Record answer;
  // chosen tells a cancelled calendar from one that was accepted with no date picked; the list is
  // empty in both cases.
  chosen = runCalendar(kMultiSelect, answer) == Calendar::kChosen ? 1 : 0;
  return chosen ? datesOf(answer) : std::vector<long>();
}

void ClaimDoc::copy(Event&) { copyClaimToDates(); }
void ClaimDoc::correct(Event&) { correctClaim(); }
// The patient document's C.P.P. hook, with the claim's number for it.
void ClaimDoc::cpp(Event&) { cppRecord(kCppNumber); }
void ClaimDoc::multi(Event&) { addServiceOnDates(); }
void ClaimDoc::incomplete(Event&) { addClaimsFromAppointments(); }

void ClaimDoc::correctClaim() {
  if (!saveForm()) return;
  Record rec = dialog->getRecord();
  // The key and patient are remembered from the claim just saved, before the form shows the
  // corrected status.
  correctingKey = rec.getString(r::kClaimKey);
  correctingPatient = rec.getString(r::kClaimPatient);
  Record asLoaded = rec;
  Record shown = rec;
  shown.setString(String(std::string(1, claimstatus::kCorrected).c_str()), r::kStatus);
  // The dialog gets two records that differ only in the status, the one with the corrected status
  // last.
  dialog->setRecord(asLoaded, 0, 1, 0, 0);
  dialog->setRecord(shown, 1, 0, 0, 0);
}

// Turns the claim on the form into an unsaved new one; the caller saves it. With Date::kBlank the
// claim keeps its date and its items keep theirs.
void ClaimDoc::prepareClaimCopy(long day) {
  walkAllClaims();
  Record rec = dialog->getRecord();
  // The key has to be read before the loop below blanks it, as it is the only link back to the
  // claim being copied.
  copySource = rec.getString(r::kClaimKey);
  // Without its keys, claim numbers, status and statement links the record no longer stands for
  // the original claim, so saving cannot fall back on it.
  for (int field : {r::kClaimKey, r::kClaimNo, r::kMohClaimNo, r::kStatus, r::kStatementKey, r::kStmtKey,
                    r::kStmtSourceKey}) {
    rec.setString(String(), field);
  }
  for (int field : {r::kAmount, r::kOpen, r::kAdjust}) rec.setString(String(kZeroAmount), field);
  rec.setLong(0, r::kClaimLogical24);
  if (day != Date::kBlank) rec.setLong(day, r::kClaimDate);
  // The mark covers this one setRecord call; left on, it would also apply to later, ordinary
  // loads.
  gridVue.body()->isCopy = 1;
  dialog->setRecord(rec, 1, 1, 0, 0);
  gridVue.body()->isCopy = 0;
  if (day != Date::kBlank) moveItemsTo(day);
  copySource = String();
  Record changed = dialog->getRecord();
  Record compared = changed;
  // The two records differ in the surname alone; the complete one is handed over last.
  compared.setString(String(), r::kSurname);
  dialog->setRecord(compared, 0, 1, 0, 0);
  dialog->setRecord(changed, 0, 0, 0, 0);
}

// The copy's services are given on the copy's day.
void ClaimDoc::moveItemsTo(long day) {
  // The items keep their keys, so these writes redate the existing rows rather than add new ones.
  for (Record& item : gridItems()) {
    item.setLong(day, ir::kServiceDate);
    String noKey;
    gridVue.write(item, noKey);
  }
  defaultDate = Date(day);
  if (gridTable) gridTable->refresh();
}

void ClaimDoc::copyClaimToDates() {
  if (!saveForm()) return;
  std::vector<Record> items = gridItems();
  for (Record& item : items) {
    // A copy gives all its items one day, so services on different days, say the 3rd and the 4th,
    // would lose their spacing; such a claim is refused. A claim without items passes, as the loop
    // never reaches front().
    if (item.getLong(ir::kServiceDate) != items.front().getLong(ir::kServiceDate)) {
      MessageBeep(0);
      say(claimtext::kNotCopied, claimtext::kNotCopiedTitle, Message::kOk, Message::kStop);
      return;
    }
  }
  int chosen = 0;
  const std::vector<long> dates = pickDates(chosen);
  if (!chosen) return;
  MessageBeep(0);
  if (dates.empty()) {
    say(claimtext::kNoDates, claimtext::kCopyTitle, Message::kOk, kExclamation);
    return;
  }
  if (confirmCount(dates.size(), claimtext::kClaimsAdded, claimtext::kCopyTitle) != Message::kAnswerYes) return;
  for (long day : dates) {
    Qel::setHourGlass(1);
    // Each round copies the form as the round before left it, so the second date starts from the
    // first copy.
    prepareClaimCopy(day);
    const int saved = saveForm();
    Qel::setHourGlass(0);
    // The first copy that fails to save ends the run; those saved before it remain.
    if (!saved) return;
  }
}

void ClaimDoc::addServiceOnDates() {
  // The row needs its fee code both in the row the grid holds and in the
  // cell: a cell blanked or a row not yet taken has none to copy.
  const bool rowHasCode = gridTable && String(gridTable->getRecord().getString(ir::kFeeCode)).trim().length();
  const bool cellHasCode = feeCell && String(feeCell->getWindowText()).trim().length();
  // Past this check both gridTable and feeCell are known to exist.
  if (!rowHasCode || !cellHasCode) {
    MessageBeep(0);
    say(claimtext::kNoFeeCode, claimtext::kMultiTitle, Message::kOk, Message::kStop);
    return;
  }
  // The row is saved before it is read, so that the copies carry what was last typed.
  if (!gridTable->doSaveRecord()) return;
  Record item = gridTable->getRecord();
  int chosen = 0;
  const std::vector<long> dates = pickDates(chosen);
  if (!chosen) return;
  MessageBeep(0);
  if (dates.empty()) {
    say(claimtext::kNoDates, claimtext::kMultiTitle, Message::kOk, kExclamation);
    return;
  }
  // Answering No skips only the writing; the grid is still refreshed and the cursor still goes to
  // the fee cell.
  if (confirmCount(dates.size(), claimtext::kItemsAdded, claimtext::kMultiTitle) == Message::kAnswerYes) {
    for (long day : dates) {
      Record added = item;
      // A blank key makes the write add a row; with the old key it would aim at the item being
      // copied.
      added.setString(String(), ir::kItemKey);
      added.setLong(day, ir::kServiceDate);
      String noKey;
      gridVue.write(added, noKey);
    }
  }
  gridTable->refresh();
  gridTable->doTableMove(Table::kMoveEnd);
  feeCell->setFocus();
}

void ClaimDoc::addClaimsFromAppointments() {
  if (!saveForm()) return;
  if (say(claimtext::kAddIncompletes, claimtext::kIncompletesTitle, Message::kYes | Message::kNo,
          Message::kQuestion) != Message::kAnswerYes) {
    return;
  }
  Record chosen;
  if (runCalendar(kSingleSelect, chosen) != Calendar::kChosen) return;
  // In single-select mode the date is the one under the cursor, in field 0.
  const Date day(chosen.getLong(0));
  Vue appointments;
  List links(1);
  links.insert(new Link(appt::kKey, Link::linkCharacter, col::schedule::kKey, 0, 0));
  // The flag 0x10000000L marks the doctor and the date as node columns: the node record set below
  // limits the walk to one doctor's appointments on one day.
  links.insert(new Link(appt::kDoctor, 0x10000000L | Link::linkCharacter, col::schedule::kDoctor, 0, 0));
  links.insert(new Link(appt::kDate, 0x10000000L | Link::linkCharacter, col::schedule::kDate, 0, 1));
  links.insert(new Link(appt::kPatient, Link::linkCharacter, col::schedule::kPatient, 0, 0));
  links.insert(new Link(appt::kClaimed, Link::linkLogical, col::schedule::kClaimed, 0, 0));
  appointments.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tbl::kSchedule)));
  appointments.setDataBases(paths);
  appointments.body()->indexNumber = tag::schedule::kDoctor;
  Record node;
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider), appt::kDoctor);
  Date dayCopy = day;
  // The date column is linked as characters, so the day goes into the node as text.
  node.setString(dayCopy.ansi(0), appt::kDate);
  appointments.setNodeRecord(node);
  for (Record row = appointments.goBeg(); !row.isBlank();) {
    const String patient = row.getString(appt::kPatient);
    // Appointments without a patient and those already claimed are passed over, so the command can
    // be run again for the same day without doubling claims.
    if (String(patient).trim().length() && !row.getLong(appt::kClaimed)) {
      Qel::setHourGlass(1);
      Record claim;
      claim.setString(patient, r::kPatientKey);
      claim.setString(patient, r::kClaimPatient);
      claim = formVue.loadRecord(claim, claimviews::table::kPatient, claimviews::table::kPatient);
      dialog->setRecord(claim, 1, 1, 0, 0);
      Record shown = dialog->getRecord();
      Record compared = shown;
      // The same pair as in prepareClaimCopy, here differing in the first name.
      compared.setString(String(), r::kFirstName);
      dialog->setRecord(compared, 0, 1, 0, 0);
      dialog->setRecord(shown, 0, 0, 0, 0);
      // The claim belongs to the appointment's day, not to the day on which the command is run.
      if (claimDate) claimDate->setWindowLong(day.dayNumber);
      // Raised only around this save, so that the user's own saves are not taken for one from an
      // appointment.
      fromAppointment = 1;
      const int saved = saveForm();
      fromAppointment = 0;
      // Only a saved claim marks its appointment. One that fails stays open for a later run, and
      // the walk goes on to the next appointment.
      if (saved) {
        row.setLong(1, appt::kClaimed);
        String noKey;
        appointments.write(row, noKey);
      }
      Qel::setHourGlass(0);
    }
    int one = 1;
    row = appointments.goOffSet(row, one, 0);
    // goOffSet leaves the step it made in one; 0 means the walk has not moved on, and going round
    // again could handle the same row twice.
    if (one == 0) break;
  }
}
