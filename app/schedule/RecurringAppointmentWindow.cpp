/*
 * Turns one saved appointment into a series of appointments. The form shows that appointment in
 * disabled controls and lets the user choose a frequency, weekdays and either an end date or a
 * number of occurrences; each of the last two is recomputed when the other changes. The busy flag
 * marks the time in which the code itself sets controls, so that their call backs do not start
 * another count. On OK, validateRecord leads to saveRecurrences, which works out the days, asks
 * the user, writes the shown appointment with its series number, optionally checks for conflicts
 * and then writes one copy for each day.
 */
#include "app/schedule/RecurringAppointmentWindow.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/TableViews.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/RecurringTexts.h"
#include "app/schedule/ScheduleBook.h"
#include "app/schedule/ScheduleViews.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

namespace {

namespace a = appointment;
namespace ks = kvo::schedule;
namespace t = recurringtext;

constexpr int kSideBarPanel = 2;
constexpr int kNoSideBarItem = -1;
constexpr const char* kPlaceholderKey = "9999999999";
// Start times are held as this base plus the time value, so a start of 1032400 sets the time edit
// to 32400. A smaller number is not in that form, and afterShowRecord then leaves the edit alone.
constexpr long kTimeBase = 1000000L;
constexpr unsigned long kCalendarLookUp = 0x88000000UL;
constexpr int kFrequencyGroup = 20;
constexpr int kWeekdayGroup = 21;
constexpr int kConflictGroup = 22;
constexpr int kSeriesCounter = 0;

const char* const kFrequencyNames[ks::kFrequencies] = {"Daily",    "Weekly",   "Bi-Weekly", "4 Weeks",
                                                       "3 Months", "6 Months", "Yearly"};
const char* const kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Field takes its window handle as a member of Object, so the member pointer has to be cast to the
// base class. The result may only be applied to an object that really is this window, which is why
// makeFields passes it together with this.
Window* Object::* member(Window* RecurringAppointmentWindow::* m) { return static_cast<Window* Object::*>(m); }

String trimmed(String s) {
  // The parameter is a copy, so trimming here leaves the caller's string as it was.
  s.trim();
  return s;
}

void putText(Window* w, const String& s) {
  if (w) w->setWindowText(s.pText());
}

Date today() {
  Date d;
  d.today();
  return d;
}

String decimal(long n) { return String(std::to_string(n).c_str()); }

int askYesNo(const String& text) {
  MessageBeep(0);
  Record answers;
  return Message::make(text.pText(), t::kProcessingTitle, Message::kYes | Message::kNo, Message::kQuestion, 1,
                       answers);
}

// The window starts from no record of its own: its form record is made by
// initRecord.
Record& noInitialRecord() {
  // The base class takes a reference, so the record must outlive this call; a plain local would be
  // gone by then. It is blanked each time because every window of this type shares it.
  static Record blank;
  blank = Record();
  return blank;
}

}  // namespace

RecurringAppointmentWindow::RecurringAppointmentWindow(Record& appointment)
    : DataDocument(Rect(0, 0, 306, 275), t::kTitle, kSideBarPanel, kNoSideBarItem, noInitialRecord(), 0),
      shown(appointment) {
  // The office hours are read before the form is started because frequencyChanged needs them to
  // tick the boxes for a daily series. registerCallBacks comes last: it silently skips a control
  // that is still null, so running it before the controls exist would leave the form without
  // listeners.
  Record hoursRow = DocumentFrame::get().doctorHoursRecord(trimmed(shown.getString(a::kProvider)), 0);
  hours = officeHoursOf(hoursRow);
  initSeriesView();
  initDocument(1);
  registerCallBacks();
}

int RecurringAppointmentWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

long RecurringAppointmentWindow::buttonSet() { return static_cast<long>(Dialog::kOk | Dialog::kCancel); }

void RecurringAppointmentWindow::initSeriesView() {
  namespace cs = col::schedule;
  constexpr long kChar = Link::linkCharacter;
  constexpr long kLogical = Link::linkLogical;
  // writeRow stores rows through this view, so a field of the appointment reaches the new rows
  // only if it is listed here. kKey carries the auto key flag, which writeSeries relies on when it
  // clears the key of a copy.
  const struct {
    int field;
    long flags;
    int column;
  } spec[] = {
      {a::kKey, Link::linkAutoKey | kChar, cs::kKey},
      {a::kPatient, kChar, cs::kPatient},
      {a::kDoctorKey, kChar, cs::kDoctorkey},
      {a::kProvider, kChar, cs::kDoctor},
      {a::kDate, Link::linkDate, cs::kDate},
      {a::kStart, kChar, cs::kStart},
      {a::kMinutes, kChar, cs::kMinutes},
      {a::kReason, kChar, cs::kReason},
      {a::kToConfirm, kLogical, cs::kToconfirm},
      {a::kConfirmed, kLogical, cs::kConfirmed},
      {a::kArrived, kLogical, cs::kArrived},
      {a::kCompleted, kLogical, cs::kCompleted},
      {a::kNoShow, kLogical, cs::kNoshow},
      {a::kNote, kChar, cs::kNote},
      {a::kSeries, kChar, cs::kRecurid},
      {a::kReferKey, kChar, cs::kReferdr},
      {a::kStampDate, Link::linkDate, cs::kStampdate},
      {a::kStampTime, Link::linkNumeric, cs::kStamptime},
  };
  List links(1);
  for (const auto& l : spec) tableviews::addLink(links, l.field, l.flags, l.column, 0);
  tableviews::openView(seriesVue, links, {tbl::kSchedule}, tag::schedule::kKey);
}

void RecurringAppointmentWindow::registerCallBacks() {
  using Handler = void (RecurringAppointmentWindow::*)(Event&);
  const struct {
    Window* control;
    Handler handler;
    CallBackEvent event;
  } listeners[] = {
      {frequencyGroup, &RecurringAppointmentWindow::frequencyChanged, evClicked},
      {occurrencesEdit, &RecurringAppointmentWindow::occurrencesEntered, evKillFocus},
      {endDateEdit, &RecurringAppointmentWindow::countRecurrences, evEditChange},
  };
  for (const auto& l : listeners) {
    if (l.control) l.control->insertCallBack(CallBack(l.handler, this, l.event));
  }
  for (Window* box : weekdayBoxes) {
    if (box) box->insertCallBack(CallBack(&RecurringAppointmentWindow::countRecurrences, this, evClicked));
  }
}

void RecurringAppointmentWindow::initRecord(Event&) {
  if (!dialog) return;
  Record rec;
  rec.setString(String(kPlaceholderKey), kFormKey);
  rec.setString(String("0"), kOccurrences);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void RecurringAppointmentWindow::afterShowRecord(Event& e) {
  e.handled = 0;
  findControls();
  putText(doctorEdit, shown.getString(a::kDoctorSurname));
  putText(surnameEdit, shown.getString(patientheader::kSurname));
  putText(firstNameEdit, shown.getString(patientheader::kFirstName));
  putText(reasonEdit, shown.getString(a::kReason));
  const long start = trimmed(shown.getString(a::kStart)).value();
  if (startEdit && start >= kTimeBase) startEdit->setWindowLong(start - kTimeBase);
  putText(minutesEdit, shown.getString(a::kMinutes));
  if (begDateEdit) begDateEdit->setWindowLong(shown.getLong(a::kDate));
  // Setting the end date and the frequency can fire their call backs while the weekday boxes are
  // not ticked yet. They are held off here, and the single call of frequencyChanged below then
  // ticks the boxes and counts once from a complete form.
  busy = 1;
  setEndDay(today().dayNumber);
  if (frequencyGroup) frequencyGroup->setCheckAt(ks::kWeekly, 1);
  busy = 0;
  Event none(0, 0, 0);
  frequencyChanged(none);
}

void RecurringAppointmentWindow::frequencyChanged(Event&) {
  busy = 1;
  const int frequency = frequencyGroup ? frequencyGroup->getCheckAt() : ks::kWeekly;
  // Weekdays run from 0 for Sunday, as in kWeekdayNames, and the boxes, the office hours and
  // weekdayOf must agree on that. For an appointment on a Tuesday, Weekly ticks box 2 alone, while
  // Daily ticks the doctor's office days whatever the appointment's weekday is. Other frequencies
  // clear the boxes.
  const int appointmentWeekday = ks::weekdayOf(shown.getLong(a::kDate));
  for (int d = 0; d < 7; ++d) {
    Window* box = weekdayBoxes[d];
    if (!box) continue;
    bool check = false;
    if (frequency == ks::kDaily) check = ks::isOfficeDay(hours.day[d]);
    if (frequency == ks::kWeekly || frequency == ks::kBiWeekly) check = d == appointmentWeekday;
    box->enableWindow(ks::usesWeekdays(frequency) ? 1 : 0);
    box->setCheck(check ? 1 : 0, 1);
  }
  busy = 0;
  recount();
}

ks::Recurrence RecurringAppointmentWindow::recurrence() {
  ks::Recurrence r;
  r.frequency = frequencyGroup ? frequencyGroup->getCheckAt() : ks::kWeekly;
  // Covers a group without a checked button as well as a number outside the list, so later code
  // can rely on a frequency from 0 to kFrequencies - 1.
  if (r.frequency < 0 || r.frequency >= ks::kFrequencies) r.frequency = ks::kWeekly;
  for (int d = 0; d < 7; ++d) r.weekdays[d] = weekdayBoxes[d] && weekdayBoxes[d]->getCheck();
  r.firstDay = shown.getLong(a::kDate);
  return r;
}

long RecurringAppointmentWindow::endDay() {
  return endDateEdit ? endDateEdit->getWindowLong() : static_cast<long>(Date::kBlank);
}

void RecurringAppointmentWindow::setEndDay(long day) {
  // Day 0 stands for no end date and is shown as a blank date.
  if (endDateEdit) endDateEdit->setWindowLong(day ? day : static_cast<long>(Date::kBlank));
}

void RecurringAppointmentWindow::showCount() { putText(occurrencesEdit, decimal(count)); }

void RecurringAppointmentWindow::tooManyOccurrences() {
  MessageBeep(0);
  Record answers;
  Message::make(t::kTooManyText, t::kTitle, Message::kOk, 0, 1, answers);
}

void RecurringAppointmentWindow::countRecurrences(Event&) {
  // Only the call back tests busy. frequencyChanged clears the flag and calls recount directly,
  // and recount sets it again for its own changes to the end date and the count.
  if (busy) return;
  recount();
}

// A far end date is brought back to the last occurrence the series may
// have, so that the count and the end date still agree.
void RecurringAppointmentWindow::recount() {
  busy = 1;
  const ks::Count c = ks::countUntil(recurrence(), endDay());
  count = c.occurrences;
  if (c.tooMany) setEndDay(c.lastDay);
  showCount();
  busy = 0;
  // The message waits until both controls hold the corrected values, so the user reads it beside
  // the dates that now apply.
  if (c.tooMany) tooManyOccurrences();
}

void RecurringAppointmentWindow::occurrencesEntered(Event&) {
  if (busy || !occurrencesEdit) return;
  busy = 1;
  const long typed = trimmed(occurrencesEdit->getWindowText()).value();
  const bool tooMany = typed > ks::kMaxOccurrences;
  const std::int32_t n = tooMany ? ks::kMaxOccurrences : typed < 0 ? 0 : static_cast<std::int32_t>(typed);
  // The end date moves only when the number differs from the last count. If a weekly series counts
  // 4 and ends two days after its fourth occurrence, passing through this box without a change
  // keeps that end date instead of pulling it back.
  const bool changed = n != count;
  count = n;
  if (changed) setEndDay(ks::endDayFor(recurrence(), count));
  // Rewrites the box when the typed number was out of range: -3 becomes 0, and anything above
  // kMaxOccurrences becomes that limit.
  if (tooMany || typed < 0) showCount();
  busy = 0;
  if (tooMany) tooManyOccurrences();
}

// The form's save writes the series and always lets the window close.
void RecurringAppointmentWindow::validateRecord(Event& e) {
  e.handled = 1;
  e.result = 1;
  saveRecurrences();
}

void RecurringAppointmentWindow::saveRecurrences() {
  // The days are worked out afresh from the controls, not from count, and are capped at
  // kMaxOccurrences. With no days, or any answer but Yes, nothing is written and the appointment
  // stays unnumbered.
  const std::vector<long> days = ks::occurrencesUntil(recurrence(), endDay(), ks::kMaxOccurrences);
  if (days.empty() || askToProceed(days.size()) != Message::kAnswerYes) return;
  Date stampDate = today();
  Time now;
  now.dosTime(0);
  shown.setLong(stampDate.dayNumber, a::kStampDate);
  shown.setLong(now.seconds, a::kStampTime);
  // The number must be set before the row is written and before writeSeries copies it: that is how
  // the shown appointment and its copies come to share one series and one stamp.
  giveSeriesNumber();
  writeRow(shown);
  const int check = conflictBox && conflictBox->getCheck();
  if (check && cancelledByConflict(days)) return;
  writeSeries(days);
}

int RecurringAppointmentWindow::askToProceed(std::size_t occurrences) {
  const String text = decimal(static_cast<long>(occurrences)) + String(t::kProceedText, 1);
  return askYesNo(text);
}

// An appointment already in a series adds its new rows to that series.
void RecurringAppointmentWindow::giveSeriesNumber() {
  if (trimmed(shown.getString(a::kSeries)).length()) return;
  Window** applic = Qel::pApplic();
  if (!applic || !*applic) return;
  // This flag is shared by the whole program, so it is raised only around the call for the next
  // number and lowered at once.
  Qel::isOdometer = 1;
  const String number = (*applic)->nextNumber(kSeriesCounter, 0, 0);
  Qel::isOdometer = 0;
  shown.setString(number, a::kSeries);
}

void RecurringAppointmentWindow::writeRow(Record& row) {
  String noKey;
  // Record actions are switched off only for this write. The flag is global and is set to 1
  // afterwards, not back to its earlier value, so do not call this from code that needs it to stay
  // off.
  Qel::doRecordAction = 0;
  seriesVue.write(row, noKey);
  Qel::doRecordAction = 1;
}

// Each occurrence is tried as a new appointment against the doctor's hours
// and bookings; Yes to a conflict gives up the whole series.
int RecurringAppointmentWindow::cancelledByConflict(const std::vector<long>& days) {
  const String provider = shown.getString(a::kProvider);
  const String start = trimmed(shown.getString(a::kStart));
  const int minutes = static_cast<int>(trimmed(shown.getString(a::kMinutes)).value());
  Qel::setHourGlass(1);
  for (long day : days) {
    ScheduleBook book;
    // A free day passes without a question. After a No the loop goes on to the next day, so
    // several conflicts ask several times. With three days and a conflict on the second, No leads
    // to the third being tested; if that one is free the result is 0 and all three are written,
    // the conflicting day included.
    if (book.isSlotFreeForAppointment(String(), provider, Date(day), start, minutes)) continue;
    Qel::setHourGlass(0);
    const String text = Date(day).string() + String(t::kConflictText, 1);
    if (askYesNo(text) == Message::kAnswerYes) return 1;
    Qel::setHourGlass(1);
  }
  Qel::setHourGlass(0);
  return 0;
}

void RecurringAppointmentWindow::writeSeries(const std::vector<long>& days) {
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  const String wait(t::kSavingText, 1);
  const String title(t::kProcessingTitle, 1);
  Message* notice = Message::make(0, Message::kInformation, wait.pText(), title.pText());
  // The notice is painted at once, because the loop below writes all rows before control returns
  // to the user interface.
  if (notice) notice->updateWindow(nullptr, 1, 1);
  Qel::setHourGlass(1);
  for (long day : days) {
    Record row = shown;
    // Without a key the copy is stored as a new row under a key of its own. Keeping the key would
    // make it stand for the shown appointment again.
    row.setString(String(), a::kKey);
    row.setLong(day, a::kDate);
    writeRow(row);
  }
  Qel::setHourGlass(0);
  if (notice) notice->close();
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
  // The views are told only after the last row is written, so a view that reloads finds the whole
  // series. The shown appointment's own day comes first, since its row changed too.
  scheduleviews::tellAppointmentsChanged(Date(shown.getLong(a::kDate)), Date());
  for (long day : days) scheduleviews::tellAppointmentsChanged(Date(day), Date());
}

void RecurringAppointmentWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  // These points go with the rectangles in makeFields. "For" at 118 fits between the start edit,
  // which ends at 52 + 62 = 114, and the minutes edit at 138.
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"Doctor", 8, 8},  {"Re", 152, 8},  {"Surname", 8, 30},
                {"First", 152, 30}, {"For", 118, 52}, {"Min.", 168, 52}};
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->textOut(at, l.text);
  }
}

void RecurringAppointmentWindow::makeFields(Array& fields) {
  CallBack none;
  // The appointment's own data is shown in disabled controls with field number 0 and filled by
  // afterShowRecord. Of all the controls, only the occurrences box is given a record field,
  // kOccurrences.
  const long readOnly = static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagDisabled);
  const long plain = Field::kindNone;
  const long radioBox = static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagRegionFocus);
  const long endDate = static_cast<long>(kCalendarLookUp | Field::kindNone);
  using W = RecurringAppointmentWindow;
  const struct {
    ClassType kind;
    int parent;
    int own;
    Rect rect;
    const char* caption;
    long style;
    int field;
    Window* W::* handle;
  } rows[] = {
      {ctEdit, 0, 0, Rect(52, 4, 96, 19), "", readOnly, 0, &W::doctorEdit},
      {ctEdit, 0, 0, Rect(52, 26, 96, 19), "", readOnly, 0, &W::surnameEdit},
      {ctEdit, 0, 0, Rect(186, 26, 114, 19), "", readOnly, 0, &W::firstNameEdit},
      {ctEdit, 0, 0, Rect(186, 4, 114, 19), "", readOnly, 0, &W::reasonEdit},
      {ctEditTime, 0, 0, Rect(52, 48, 62, 19), "", readOnly, 0, &W::startEdit},
      {ctEdit, 0, 0, Rect(138, 48, 28, 19), "", readOnly, 0, &W::minutesEdit},
      {ctGroup, 0, kFrequencyGroup, Rect(4, 72, 96, 126), "", radioBox, 0, &W::frequencyGroup},
  };
  auto add = [&](ClassType kind, int parent, int own, const Rect& rect, const char* caption, long style, int field,
                 Window* W::* handle) {
    Attr attr(nullptr, rect, String(caption), 0, 0);
    fields.insert(new Field(attr, none, style, field, kind, parent, own, handle ? this : nullptr,
                            handle ? member(handle) : nullptr));
  };
  for (const auto& r : rows) add(r.kind, r.parent, r.own, r.rect, r.caption, r.style, r.field, r.handle);
  // The order of creation gives these buttons their meaning, since findControls numbers them as it
  // meets them. The last one starts at 3 + 17 * 6 = 105 and ends at 121, inside the group's height
  // of 126; the weekday boxes use the same spacing.
  for (int f = 0; f < ks::kFrequencies; ++f) {
    add(ctRadioButton, kFrequencyGroup, 0, Rect(6, 3 + 17 * f, 86, 16), kFrequencyNames[f], plain, 0, nullptr);
  }
  add(ctGroup, 0, kWeekdayGroup, Rect(104, 72, 96, 126), "", plain, 0, nullptr);
  for (int d = 0; d < 7; ++d) {
    add(ctCheckBox, kWeekdayGroup, 0, Rect(6, 3 + 17 * d, 86, 16), kWeekdayNames[d], plain, 0, nullptr);
  }
  add(ctRecess, 0, 0, Rect(4, 202, 84, 17), "Beg Date", plain, 0, nullptr);
  add(ctRecess, 0, 0, Rect(92, 202, 84, 17), "End Date", plain, 0, nullptr);
  add(ctRecess, 0, 0, Rect(180, 202, 76, 17), "Occurrences", plain, 0, nullptr);
  add(ctEditDate, 0, 0, Rect(4, 221, 84, 19), "", readOnly, 0, &W::begDateEdit);
  add(ctEditDate, 0, 0, Rect(92, 221, 84, 19), "", endDate, 0, &W::endDateEdit);
  add(ctEdit, 0, 0, Rect(180, 221, 76, 19), "", Field::kindText, kOccurrences, &W::occurrencesEdit);
  // Wide enough for "Conflict Check" in the field font beside its box.
  add(ctGroup, 0, kConflictGroup, Rect(204, 72, 96, 26), "", plain, 0, nullptr);
  add(ctCheckBox, kConflictGroup, 0, Rect(4, 4, 90, 16), "Conflict Check", plain, 0, &W::conflictBox);
}

// The radio buttons and weekday boxes, in their order in their groups,
// once the form has made them.
void RecurringAppointmentWindow::findControls() {
  // Neither kind of control has a handle in makeFields, so both are found by the group they belong
  // to. The n-th window found gets index n, and for the boxes that index is the weekday. The
  // limits keep the arrays from overrunning if a group gains more controls.
  int radios = 0, boxes = 0;
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (!f || !f->pWin) continue;
    if (f->parentRegion == kFrequencyGroup && radios < ks::kFrequencies) frequencyRadios[radios++] = f->pWin;
    if (f->parentRegion == kWeekdayGroup && boxes < 7) weekdayBoxes[boxes++] = f->pWin;
  }
}
