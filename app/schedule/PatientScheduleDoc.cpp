/*
 * Edits one appointment: it fills a new one from the open schedule view, checks its slot before
 * saving, and deletes, rebooks or searches for a free time. validateRecord asks about conflicts
 * and missing patients, then writeRecord saves and tells the schedule views which dates changed. A
 * rebooking lives in replacing from the question until the copy is written, and other ways of
 * starting or showing an appointment clear it. search holds the point from which the Next buttons
 * look, and takeSearchStartFromForm renews it whenever the code settles a date and time.
 */
#include "app/schedule/PatientScheduleDoc.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/TableViews.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/ViewRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace a = appointment;
namespace t = scheduletext;

constexpr int kSideBarSchedulePanel = 12;
constexpr int kNoSideBarItem = -1;
// An encoded start time is this base plus the time edit's value; showTime takes the base off
// again.
constexpr long kTimeBase = 1000000L;
constexpr long kDoctorPick = 0x12000000L;
constexpr long kTimePick = 0x47000000L;
constexpr long kNotePick = 0x28000000L;
constexpr long kPatientNode = 0x20000000L;
// acceptLookUp treats these codes alike: each brings a patient whose referring doctor must follow.
constexpr long kPatientPicks[] = {0x78000000L, static_cast<long>(0x81000000UL), static_cast<long>(0x82000000UL),
                                  static_cast<long>(0x83000000UL)};
// The chosen doctor's provider number in the "Billing Doctors" row.
constexpr int kChosenProvider = 7;
// The C.P.P. mark of an appointment.
constexpr int kCppField = a::kHiddenFlag;
constexpr const char* kNoteLocation = "9500";
constexpr int kDefaultLocationWidth = 10;
constexpr const char* kDefaultDescription = "DEFAULT";
constexpr const char* kHomeProvince = "ON";

bool isPatientPick(long code) {
  for (long c : kPatientPicks) {
    if (c == code) return true;
  }
  return false;
}

using viewrows::trimmed;

Date today() {
  Date d;
  d.today();
  return d;
}

int ask(int textId, int titleId, int buttons) {
  Record answers;
  return Message::make(textId, titleId, buttons, Message::kQuestion, 1, answers);
}

// The doctor's standard text that fills the note of a new appointment.
String defaultNote(const String& provider) {
  Vue defaults;
  List links(1);
  tableviews::addLink(links, col::defaults::kKey, Link::linkCharacter, col::defaults::kKey, 0);
  tableviews::addLink(links, col::defaults::kLocation, Link::linkCharacter, col::defaults::kLocation, 0);
  tableviews::addLink(links, col::defaults::kDesc, Link::linkCharacter, col::defaults::kDesc, 0);
  tableviews::addLink(links, col::defaults::kText, Link::linkCharacter, col::defaults::kText, 0);
  tableviews::openView(defaults, links, {tbl::kDefault}, tag::defaults::kLocation);
  // The key is the location with the provider number, padded to ten characters, then the
  // description. Provider 123 gives 9500123, padded, followed by DEFAULT.
  String key = String(kNoteLocation) + trimmed(provider);
  key.pad(kDefaultLocationWidth);
  key += String(kDefaultDescription);
  int found = 0;
  Record row = defaults.seek(key, found);
  // seek can stop at a neighbouring row, so the text counts only when the key was found; otherwise
  // the note stays empty.
  return found ? row.getString(col::defaults::kText) : String();
}

// The doctor record of the first open schedule view that answers one.
Record viewDoctor() {
  FormWindow* view = scheduleviews::firstOpenView();
  return view ? view->scheduleDoctor() : Record();
}

}  // namespace

PatientScheduleDoc::PatientScheduleDoc(int orderMode, Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 319), t::kScheduleTitle, kSideBarSchedulePanel, kNoSideBarItem, initial, hidden),
      mode(orderMode == kByPatient || orderMode == kByDay ? orderMode : kByDoctor) {
  // Opened without a record, the form starts on the date of the first open schedule view, or on
  // today when there is none or its date is blank or zero.
  if (initialRecord.isBlank()) {
    Date date = today();
    if (FormWindow* view = scheduleviews::firstOpenView()) {
      const Date shown = view->scheduleDate();
      if (!shown.isBlank() && shown.dayNumber != 0) date = shown;
    }
    initialRecord.setLong(date.dayNumber, a::kInitialDate);
  }
  // The form's first show reads the initial record into the view's
  // layout, where these fields hold the patient's birth date and the
  // doctor's name.
  initialStart = initialRecord.getString(a::kInitialStart);
  initialDay = initialRecord.getLong(a::kInitialDate);
  initialPatient = initialRecord.getString(a::kPatient);
  initDocument(1);
  openProvinceView();
  // The radios must be found before registerCallBacks, which attaches stateClicked to the ones
  // held in stateRadios.
  findStateRadios();
  registerCallBacks();
  afterCreate();
}

// The states that follow kToConfirm in consecutive fields take the slots from 0 up, so field
// kToConfirm + 1 goes to slot 1. Reschedule and canceled lie outside that run and take the last
// two slots.
void PatientScheduleDoc::findStateRadios() {
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (!f || !f->pWin || !f->pWin->isA(ctRadioButton)) continue;
    const int n = f->fieldIndex - a::kToConfirm;
    if (n >= 0 && n < kStates - 2) stateRadios[n] = f->pWin;
    if (f->fieldIndex == a::kReschedule) stateRadios[kStates - 2] = f->pWin;
    if (f->fieldIndex == a::kCanceled) stateRadios[kStates - 1] = f->pWin;
  }
}

void PatientScheduleDoc::registerCallBacks() {
  using Handler = void (PatientScheduleDoc::*)(Event&);
  const struct {
    Window* control;
    Handler handler;
  } handlers[] = {
      {nextDoctorButton, &PatientScheduleDoc::nextByDoctor}, {nextTeamButton, &PatientScheduleDoc::nextByTeam},
      {nextAnyButton, &PatientScheduleDoc::nextByAnyDoctor}, {resetButton, &PatientScheduleDoc::reset},
      {rebookButton, &PatientScheduleDoc::rebook},           {recurButton, &PatientScheduleDoc::recur},
  };
  for (const auto& h : handlers) {
    // Controls the form did not create are null and are skipped.
    if (h.control) h.control->insertCallBack(CallBack(h.handler, this, evClicked));
  }
  for (Window* radio : stateRadios) {
    if (radio) radio->insertCallBack(CallBack(&PatientScheduleDoc::stateClicked, this, evClicked));
  }
}

int PatientScheduleDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

Date PatientScheduleDoc::scheduleDate() {
  return Date(dateEdit ? dateEdit->getWindowLong() : static_cast<long>(Date::kBlank));
}

List PatientScheduleDoc::reportRecords() {
  List parameters(1);
  Record rec = getRecord();
  parameters.insert(new String(rec.getString(patientKeyField)));
  parameters.insert(new String(rec.getString(a::kKey)));
  return parameters;
}

// The open schedule view's doctor comes first; without one, the frame's current doctor is used.
String PatientScheduleDoc::viewDoctorProvider() {
  Record doctor = viewDoctor();
  if (doctor.isBlank()) doctor = DocumentFrame::get().doctorRecord();
  return doctor.getString(logondoctor::kProvider);
}

// Chooses whose appointments the form browses: the initial patient's in patient mode, the schedule
// doctor's in the other two modes. The window title follows the same choice.
void PatientScheduleDoc::nodeRecord(Record& node, int& fragment) {
  String suffix;
  if (mode == kByPatient) {
    fragment = 1;
    node.setString(initialPatient, a::kPatient);
    suffix = String(t::kByPatient, 1);
  } else {
    fragment = 0;
    node.setString(viewDoctorProvider(), a::kProvider);
    suffix = String(t::kByDoctor, 1);
  }
  String title(t::kScheduleTitle, 1);
  title += suffix;
  if (dialog) dialog->setWindowText(title.pText());
}

void PatientScheduleDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode == kPatientNode) {
    PatientDoc::lookUpNode(lookUpCode, node);
    return;
  }
  // Starts the note look-up at the same location that defaultNote reads, without its padding and
  // description.
  if (lookUpCode == kNotePick) node.setString(String(kNoteLocation) + trimmed(viewDoctorProvider()), 0);
}

void PatientScheduleDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (!dialog) return;
  if (lookUpCode == kDoctorPick) {
    Record rec = dialog->getRecord();
    rec.setString(chosen.getString(kChosenProvider), a::kProvider);
    dialog->setRecord(rec, 0, 0, 0, 0);
    return;
  }
  if (lookUpCode == kTimePick) {
    // A slot row without a start time cannot be booked from, so the pick is ignored.
    if (!trimmed(chosen.getString(slotrow::kStart)).length()) return;
    if (dateEdit) dateEdit->setWindowLong(chosen.getLong(slotrow::kDate));
    showTime(chosen.getString(slotrow::kStart));
    if (minutesEdit) minutesEdit->setWindowText(trimmed(chosen.getString(slotrow::kMinutes)).pText());
    // The Next buttons search on from the picked slot, so this comes after the three edits are
    // set.
    takeSearchStartFromForm();
    return;
  }
  if (isPatientPick(lookUpCode)) {
    Record rec = dialog->getRecord();
    loadReferrer(rec);
    dialog->setRecord(rec, 0, 0, 0, 0);
    dialog->doShowRecord(0);
  }
}

// The patient's referring doctor becomes the appointment's, with its name.
void PatientScheduleDoc::loadReferrer(Record& rec) {
  rec.setString(rec.getString(a::kPatientReferKey), a::kReferKey);
  // Loads the referring doctor's fields by the key just copied, so the copy has to come first.
  rec = formVue.loadRecord(rec, a::kReferTable, a::kReferTable);
}

void PatientScheduleDoc::showTime(const String& encoded) {
  if (!timeEdit) return;
  const long value = trimmed(encoded).value();
  // Values below the base, an empty text included, hold no time and clear the edit. For example,
  // 1034200 leaves 34200, which is 9:30 in seconds.
  if (value < kTimeBase) {
    timeEdit->setWindowText("");
    return;
  }
  timeEdit->setWindowLong(value - kTimeBase);
}

void PatientScheduleDoc::takeSearchStartFromForm() {
  search.date = scheduleDate();
  const String time = timeEdit ? timeEdit->getWindowText() : String();
  // An empty time searches from 0, the start of the day. A time with some length also proves that
  // timeEdit is not null.
  search.seconds = trimmed(time).length() ? timeEdit->getWindowLong() : 0;
  search.minutes = minutesEdit ? trimmed(minutesEdit->getWindowText()) : String();
}

void PatientScheduleDoc::add(Event& e) {
  e.handled = 1;
  if (!dialog) return;
  // Entries on the form are saved first; if the save is refused, no new appointment is started.
  if (!dialog->isBlank() && !dialog->saveRecord()) return;
  // Read before openDocument, because the dialog may show another record afterwards and the
  // patient is still needed below.
  Record rec = getRecord();
  Record next;
  next.setString(rec.getString(patientKeyField), a::kPatient);
  // A rebooking still pending must not make the new appointment's save delete the old one.
  replacing = String();
  DocumentFrame::get().openDocument(doc::kAppointment, next, kByDoctor, 0, 1);
  Record shown = dialog->getRecord();
  // A record already saved is left alone; a blank one gets the patient. The key goes into both the
  // appointment's and the header's field before the patient and the referring doctor are loaded by
  // it.
  if (!shown.isBlank()) return;
  shown.setString(rec.getString(patientKeyField), a::kPatient);
  shown.setString(rec.getString(patientKeyField), patientKeyField);
  shown = formVue.loadRecord(shown, a::kPatientTable, a::kPatientTable);
  loadReferrer(shown);
  dialog->setRecord(shown, 1, 0, 0, 0);
}

void PatientScheduleDoc::cpp(Event& e) {
  cppRecord(kCppField);
  e.handled = 1;
}

void PatientScheduleDoc::okCpp(Event& e) { e.handled = 1; }

// An appointment goes on its own: the patient's other records do not hold
// it back.
void PatientScheduleDoc::okDelete(Event& e) { e.handled = 0; }

void PatientScheduleDoc::afterDelete(Event& e) {
  e.handled = 1;
  if (!dialog) return;
  Record deleted = dialog->getRecord();
  // The deleted record is still in the dialog, and its date tells the views which day to renew.
  scheduleviews::tellAppointmentsChanged(Date(deleted.getLong(a::kDate)), Date());
  deleteRestOfSeries(deleted);
}

// Offers to delete the later appointments of the same recurring series. An appointment that has no
// series ends here without a question.
void PatientScheduleDoc::deleteRestOfSeries(Record& deleted) {
  const String series = trimmed(deleted.getString(a::kSeries));
  if (!series.length()) return;
  Vue rows;
  List links(1);
  tableviews::addLink(links, 0, Link::linkCharacter, col::schedule::kKey, 0);
  tableviews::addLink(links, 1, Link::linkCharacter | 0x10000000L, col::schedule::kRecurid, 0, 0);
  tableviews::addLink(links, 2, Link::linkDate, col::schedule::kDate, 0);
  tableviews::openView(rows, links, {tbl::kSchedule}, tag::schedule::kRecurid);
  Record node;
  node.setString(series, 1);
  rows.setNodeRecord(node);
  // Past appointments stay: if the deleted one was on the 10th and today is the 15th, the rest
  // counts from the 15th.
  const long from = std::max(deleted.getLong(a::kDate), static_cast<long>(today().dayNumber));
  // The rows are collected first, both to give their number in the question and so that the
  // deletions do not disturb the walk through the view.
  std::vector<Record> rest;
  for (Record r = rows.goBeg(); !r.isBlank();) {
    if (r.getLong(2) >= from) rest.push_back(r);
    // goOffSet takes step by reference; when it comes back as 0 the view could not move on, which
    // ends the loop.
    int step = 1;
    Record next = rows.goOffSet(r, step, 0);
    if (step == 0) break;
    r = next;
  }
  if (rest.empty()) return;
  const String text = String(std::to_string(rest.size()).c_str()) + String(t::kSeriesText, 1);
  Record answers;
  if (Message::make(text.pText(), t::kSeriesTitle, Message::kYes | Message::kNo, Message::kQuestion, 1, answers) !=
      Message::kAnswerYes) {
    return;
  }
  const String wait(t::kSeriesWait, 1);
  const String title(t::kSeriesTitle, 1);
  Message* notice = Message::make(0, Message::kInformation, wait.pText(), title.pText());
  if (notice) notice->updateWindow(nullptr, 1, 1);
  Qel::setHourGlass(1);
  for (Record& r : rest) {
    rows.del(r, 0);
    // The series spans many days, so the views are told the date of each deleted row.
    scheduleviews::tellAppointmentsChanged(Date(r.getLong(2)), Date());
  }
  Qel::setHourGlass(0);
  if (notice) notice->close();
}

void PatientScheduleDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  // Showing an existing appointment ends a pending rebooking, so that saving it does not delete
  // the one noted earlier.
  if (!rec.isBlank()) replacing = String();
  enableSavedButtons(rec);
  takeSearchStartFromForm();
}

// Rebook and Recur work on a saved appointment only.
void PatientScheduleDoc::enableSavedButtons(Record& rec) {
  const int saved = rec.isBlank() ? 0 : 1;
  if (rebookButton) rebookButton->enableWindow(saved);
  if (recurButton) recurButton->enableWindow(saved);
}

// Fills a new appointment with defaults: doctor, date, length, start, note and referring doctor.
void PatientScheduleDoc::initRecord(Event& e) {
  e.handled = 0;
  // While rebook shows its copy, these defaults would overwrite the copied values.
  if (rebooking || !dialog) return;
  replacing = String();
  Record rec = dialog->getRecord();
  Record doctor = viewDoctor();
  if (doctor.isBlank()) doctor = DocumentFrame::get().doctorRecord();
  rec.setString(doctor.getString(logondoctor::kKey), a::kDoctorKey);
  rec.setString(doctor.getString(logondoctor::kProvider), a::kProvider);
  rec.setString(doctor.getString(logondoctor::kSurname), a::kDoctorSurname);
  rec.setLong(1, a::kConfirmed);
  const Date date = initialDay && initialDay != Date::kBlank ? Date(initialDay) : today();
  rec.setLong(date.dayNumber, a::kDate);
  // The default length depends on provider and date, so it is asked for after both are set. A
  // result of 0 or less leaves the field empty.
  ScheduleBook book;
  const long minutes = book.defaultMinutes(rec.getString(a::kProvider), date);
  rec.setString(minutes > 0 ? String(std::to_string(minutes).c_str()) : String(), a::kMinutes);
  rec.setString(initialStart, a::kStart);
  rec.setString(defaultNote(viewDoctorProvider()), a::kNote);
  if (trimmed(rec.getString(a::kPatientReferKey)).length()) loadReferrer(rec);
  if (!trimmed(rec.getString(patientheader::kCardProvince)).length()) {
    rec.setString(String(kHomeProvince), patientheader::kCardProvince);
  }
  dialog->setRecord(rec, 0, 0, 0, 0);
}

// Answers yes for a free slot without asking; otherwise the user's choice decides. Yes accepts the
// double booking, and Cancel puts the focus on the time for another try.
int PatientScheduleDoc::askConflict(Record& rec) {
  ScheduleBook book;
  // The appointment must not clash with itself: moved from 9:00 to 9:10, it would overlap its own
  // saved row. In a rebooking, the row left out is the one that will be deleted.
  const String exclude = replacing.length() ? replacing : rec.getString(a::kKey);
  const int minutes = static_cast<int>(trimmed(rec.getString(a::kMinutes)).value());
  if (book.isSlotFreeForAppointment(exclude, rec.getString(a::kProvider), Date(rec.getLong(a::kDate)),
                                    trimmed(rec.getString(a::kStart)), minutes)) {
    takeSearchStartFromForm();
    return Message::kAnswerYes;
  }
  MessageBeep(0);
  const int answer = ask(t::kConflictText, t::kConflictTitle, Message::kYes | Message::kNo | Message::kCancel);
  if (answer == Message::kAnswerYes) takeSearchStartFromForm();
  if (answer == Message::kAnswerCancel && timeEdit) timeEdit->setFocus();
  return answer;
}

// Runs the patient's checks, then the slot conflict, then the question about a missing patient.
// When it stops the save, handled is 1, and result is 1 after No and 0 after Cancel.
void PatientScheduleDoc::validateRecord(Event& e) {
  if (!dialog) return;
  Record rec = dialog->getRecord();
  const bool noPatient = !trimmed(rec.getString(patientheader::kSurname)).length() &&
                         !trimmed(rec.getString(patientheader::kFirstName)).length() &&
                         !trimmed(rec.getString(patientKeyField)).length();
  // A blocking appointment has no patient to check.
  if (noPatient) {
    e.key = 1;
    e.handled = 0;
  } else {
    PatientDoc::validateRecord(e);
  }
  // Read again, since the patient's validation may have changed the record.
  rec = dialog->getRecord();
  // The reverse of loadReferrer: a referring doctor entered on the appointment becomes the
  // patient's too.
  if (trimmed(rec.getString(a::kReferKey)).length()) {
    rec.setString(rec.getString(a::kReferKey), a::kPatientReferKey);
    dialog->setRecord(rec, 0, 0, 0, 0);
    dialog->doShowRecord(0);
  }
  if (e.handled) return;
  const int conflict = askConflict(rec);
  if (conflict != Message::kAnswerYes) {
    e.handled = 1;
    e.result = conflict == Message::kAnswerNo ? 1 : 0;
    return;
  }
  // Both names are needed to pass; with just one of them the user is asked whether this is a
  // blocking appointment.
  if (trimmed(rec.getString(patientheader::kSurname)).length() &&
      trimmed(rec.getString(patientheader::kFirstName)).length()) {
    return;
  }
  MessageBeep(0);
  const int blocking = ask(t::kNoPatientText, t::kNoPatientTitle, Message::kYes | Message::kNo | Message::kCancel);
  if (blocking == Message::kAnswerYes) {
    dropPatient();
    // Tells writeRecord to save without the patient part.
    Qel::doUnLink = 1;
    return;
  }
  e.handled = 1;
  e.result = blocking == Message::kAnswerNo ? 1 : 0;
}

// A blocking appointment has no patient: the patient the record still
// remembers (its names erased) goes from the header and from the row.
void PatientScheduleDoc::dropPatient() {
  Record rec = dialog->getRecord();
  // Relies on the layout: the header's patient fields run from kPatientKey up to, but not
  // including, the appointment's own kPatient, which is cleared separately.
  for (int f = patientheader::kPatientKey; f < a::kPatient; ++f) rec.setString(String(), f);
  rec.setString(String(), a::kPatient);
  rec.setString(String(), a::kPatientReferKey);
  dialog->setRecord(rec, 0, 0, 0, 0);
  dialog->doShowRecord(0);
}

int PatientScheduleDoc::deleteAppointment(const String& key) {
  Vue rows;
  List links(1);
  tableviews::addLink(links, 0, Link::linkCharacter, col::schedule::kKey, 0);
  tableviews::openView(rows, links, {tbl::kSchedule}, tag::schedule::kKey);
  String seekKey(key);
  int found = 0;
  Record row = rows.seek(seekKey, found);
  // Without an exact match the row may be a neighbour, which must not be deleted.
  if (!found) return 0;
  rows.del(row, 0);
  return 1;
}

void PatientScheduleDoc::writeRecord(Event& e) {
  // Taken before the write, because afterwards the date the appointment had before can no longer
  // be counted on.
  Record loaded = dialog ? dialog->getRecordLoaded() : Record();
  // A blocking appointment goes straight to DataDocument, passing over PatientDoc's handling of
  // the patient.
  if (Qel::doUnLink) {
    e.key = 0;
    DataDocument::writeRecord(e);
  } else {
    PatientDoc::writeRecord(e);
  }
  e.handled = 1;
  if (!dialog) return;
  // The switch of a blocking appointment's write holds for that write only.
  Qel::doUnLink = 0;
  Record rec = dialog->getRecord();
  enableSavedButtons(rec);
  // Both dates are told: an appointment moved from the 3rd to the 10th changes two days. A new one
  // has just its own.
  const Date before = loaded.isBlank() ? Date() : Date(loaded.getLong(a::kDate));
  scheduleviews::tellAppointmentsChanged(before, Date(rec.getLong(a::kDate)));
  if (!replacing.length()) return;
  // The replaced appointment goes after the copy's write. replacing is cleared first, so a later
  // save does not delete again.
  const String old = replacing;
  replacing = String();
  if (deleteAppointment(old)) scheduleviews::tellAppointmentsChanged(replacingDate, Date());
}

void PatientScheduleDoc::statusText(Event&) {
  if (dialog) dialog->setWindowTextSuffix(patientStatusText().pText());
}

// Rebook and Recur need an appointment that exists, so the form is saved first and a blank record
// after that counts as failure.
int PatientScheduleDoc::saveShown() { return dialog && dialog->saveRecord() && !dialog->getRecord().isBlank(); }

void PatientScheduleDoc::nextByDoctor(Event&) { findNext(ScheduleBook::Across::kDoctor); }
void PatientScheduleDoc::nextByTeam(Event&) { findNext(ScheduleBook::Across::kTeam); }
void PatientScheduleDoc::nextByAnyDoctor(Event&) { findNext(ScheduleBook::Across::kAnyDoctor); }

// Looks from the point in search, not from edits typed since it was last taken. The doctor changes
// only when the result names one, as when another doctor has the free slot.
void PatientScheduleDoc::findNext(ScheduleBook::Across across) {
  if (!dialog) return;
  Qel::setHourGlass(1);
  Record rec = dialog->getRecord();
  ScheduleBook book;
  const int minutes = static_cast<int>(trimmed(search.minutes).value());
  ScheduleBook::Found found = book.findNextAvailable(across, rec.getString(a::kProvider), search.date, search.seconds,
                                                     minutes);
  if (!found.doctor.isBlank()) {
    rec.setString(found.doctor.getString(0), a::kDoctorKey);
    rec.setString(found.doctor.getString(1), a::kDoctorSurname);
    rec.setString(found.doctor.getString(4), a::kProvider);
    dialog->setRecord(rec, 0, 0, 0, 0);
    if (doctorEdit) doctorEdit->setWindowText(trimmed(found.doctor.getString(1)).pText());
  }
  if (dateEdit) dateEdit->setWindowLong(found.date.dayNumber);
  showTime(found.time);
  // The slot just found becomes the start for the next press.
  takeSearchStartFromForm();
  Qel::setHourGlass(0);
}

void PatientScheduleDoc::reset(Event&) {
  if (dateEdit) dateEdit->setWindowLong(today().dayNumber);
  if (timeEdit) timeEdit->setWindowText("");
  // With today's date and an empty time, the next search begins at the start of today.
  takeSearchStartFromForm();
}

void PatientScheduleDoc::rebook(Event&) {
  if (!saveShown()) return;
  // Holds off initRecord's defaults while the copy is put into the dialog; it is lifted right
  // after.
  rebooking = 1;
  Record rec = dialog->getRecord();
  replacing = String();
  // Yes notes the old appointment's key and date for writeRecord to delete it; No leaves replacing
  // empty, and the copy becomes an additional appointment.
  if (ask(t::kRebookText, t::kRebookTitle, Message::kYes | Message::kNo) == Message::kAnswerYes) {
    replacing = rec.getString(a::kKey);
    replacingDate = Date(rec.getLong(a::kDate));
  }
  // The copy is shown as loaded, so that the re-reading of the saved
  // original does not bring the original back over it.
  rec.setString(String(), a::kKey);
  dialog->setRecord(rec, 1, 1, 0, 0);
  rebooking = 0;
  if (!timeEdit) return;
  // The time edit gets the focus before the look-up is requested, as the new time is what the copy
  // lacks.
  timeEdit->setFocus();
  Event request(0, 0, 0);
  DocumentFrame::get().lookUp(request);
}

void PatientScheduleDoc::recur(Event&) {
  // The recurring appointments start from the shown record, so it has to be saved before it is
  // handed over.
  if (!saveShown()) return;
  Record rec = dialog->getRecord();
  DocumentFrame::get().openDocument(doc::kRecurringAppointments, rec);
}

// The state radios are kept exclusive by hand: a click clears the others and leaves the clicked
// one as it is.
void PatientScheduleDoc::stateClicked(Event& e) {
  for (Window* radio : stateRadios) {
    if (radio && radio != e.pWin()) radio->setCheck(0, 0);
  }
}
