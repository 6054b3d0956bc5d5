/*
 * Holds what the daily schedule windows share: the doctor, the date field, the doctor stepper, the
 * day's note and the grid's position in the schedule table. A new doctor passes through
 * adoptDoctor and an edited date through dateEdited; both lead to the derived class's showDay, to
 * loadDayNote and to the other schedule views being synchronised. The date lives in its edit field
 * and is read back from there each time. A derived constructor must create its fields before it
 * calls finishConstruction, which attaches the callbacks and adopts the first schedule.
 */
#include "app/schedule/DailyScheduleWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/ViewRows.h"
#include "framework/core/BitMap.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

namespace d = logondoctor;

constexpr int kSchedulePanel = 12;
constexpr int kDateGroup = 31;
constexpr int kHeaderGroup = 33;
constexpr int kDoctorGroup = 34;
constexpr int kNone = -1;
// Places the note field far outside the window: it carries the note's text for the form, while the
// user edits it in the note pad.
constexpr int kOff = -10000;
constexpr int kStepperBitmap = 244;
// Half of the stepper's width of 42 in makeDayFields; the two must change together.
constexpr int kStepperHalf = 21;
constexpr long kDoctorPick = 0x13000000L;
// The chosen row of the doctors' names: key, surname, first name, alias
// and provider number.
constexpr int kChosenKey = 3;
constexpr int kChosenSurname = 4;
constexpr int kChosenFirstName = 5;
constexpr int kChosenAlias = 6;
constexpr int kChosenProvider = 7;
constexpr int kNotePadWidth = 540;
constexpr int kNotePadHeight = 400;
constexpr int kHeaderX = 202;
constexpr int kHeaderY = 10;
// The window's place in the MDI client and its least height.
constexpr int kInset = 2;
constexpr int kLeastHeight = 343;
constexpr int kNotesLeft = 3;
constexpr int kNotesBelow = 35;
constexpr int kNotesNarrower = 5;
constexpr int kNotesHeight = 19;

using Row = FormRow<DailyScheduleWindow>;

using viewrows::trimmed;

}  // namespace

DailyScheduleWindow::DailyScheduleWindow(int typeId, int titleId, int sideBarItem, Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 458, 343), titleId, kSchedulePanel, sideBarItem, initial, hidden),
      viewType(typeId),
      title(titleId) {
  repeat.callBack = CallBack(&DailyScheduleWindow::stepperTick, this, evDefault);
}

DailyScheduleWindow::~DailyScheduleWindow() {
  // The form may be going already: the capture is released directly.
  if (repeat.active) ReleaseCapture();
  repeat.kill();
}

// dateWidth lets each window leave room for its own group between the date and the header group at
// 197.
void DailyScheduleWindow::makeDayFields(Array& fields, int dateWidth) {
  const Row rows[] = {
      {ctGroup, 0, kDateGroup, 4, 4, dateWidth, 25, "", kNone, 0x1, 0, nullptr},
      {ctEditDate, kDateGroup, 0, 4, 3, 80, 19, "", kNone, 0x88020001, 0, &DailyScheduleWindow::dateEdit},
      {ctGroup, 0, kHeaderGroup, 197, 4, 109, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, 0, kDoctorGroup, 309, 4, 139, 25, "", kNone, 0x1, 0, nullptr},
      {ctEdit, kDoctorGroup, 0, 4, 3, 86, 19, "", kNone, 0x13400001, 0, &DailyScheduleWindow::doctorEdit},
      {ctGroup, kDoctorGroup, 0, 93, 3, 42, 19, "", kNone, 0x1, 0, &DailyScheduleWindow::stepper},
      {ctPushButton, 0, 0, 3, 300, 440, 19, "Daily Notes", kNone, 0x1, 0, &DailyScheduleWindow::notesButton},
      {ctNote, 0, 0, kOff, kOff, 100, 40, "", kNoteText, 0x80, 0, &DailyScheduleWindow::noteText},
  };
  addFormRows(fields, this, rows, std::size(rows));
}

void DailyScheduleWindow::finishConstruction(int width) {
  if (stepper) {
    BitMap face(kStepperBitmap, 1);
    Rect centred(0x8000, 0, 0, 0);
    stepper->setBitMap(face, centred);
    stepper->insertCallBack(CallBack(&DailyScheduleWindow::stepperDown, this, evLButtonDown));
    // The second press of a quick double click arrives as its own event, so it gets the same
    // handler; otherwise fast clicking would lose steps.
    stepper->insertCallBack(CallBack(&DailyScheduleWindow::stepperDown, this, evLButtonDoubleClick));
    stepper->insertCallBack(CallBack(&DailyScheduleWindow::stepperUp, this, evLButtonUp));
    // Leaving the stepper ends the repeat just as releasing the button does.
    stepper->insertCallBack(CallBack(&DailyScheduleWindow::stepperUp, this, evMouseDragExit));
  }
  if (dateEdit) dateEdit->insertCallBack(CallBack(&DailyScheduleWindow::dateEdited, this, evEditChange));
  if (notesButton) notesButton->insertCallBack(CallBack(&DailyScheduleWindow::notesClicked, this, evClicked));
  Window** client = Qel::pMdiClient();
  // A maximized MDI child is left as it is. Otherwise a client area of 800 by 600 gives a height
  // of 596, and 796 as the width when none is passed; an area 300 high still gives the least
  // height, 343.
  if (dialog && client && *client && !Qel::isMdiChildMaximized()) {
    const Rect area = (*client)->getClientRect();
    const int height = std::max(kLeastHeight, area.height - 2 * kInset);
    Rect place(kInset, kInset, width ? width : area.width - 2 * kInset, height);
    dialog->moveWindow(place);
    dialog->setRectInitial(place);
  }
  // Comes last, because adopting a doctor fills the captions, the grid and the note, which need
  // the fields and the window in place.
  syncSchedule(1);
}

Date DailyScheduleWindow::scheduleDate() {
  // Without a date field the day is blank, which callers must be ready for.
  Date day(dateEdit ? dateEdit->getWindowLong() : static_cast<long>(Date::kBlank));
  return day;
}

Record DailyScheduleWindow::scheduleDoctor() { return doctor; }

String DailyScheduleWindow::provider() { return trimmed(doctor.getString(d::kProvider)); }

String DailyScheduleWindow::doctorName() {
  String surname = trimmed(doctor.getString(d::kSurname));
  if (!surname.length()) return String();
  String first = trimmed(doctor.getString(d::kFirstName));
  first.pad(1);
  String name(surname);
  name += String(", ");
  name += first;
  return name;
}

// Takes over the date and doctor offered by scheduleviews, but acts on a value only where it
// differs from the window's own. This also keeps views that synchronise one another from reloading
// an unchanged doctor over and over.
void DailyScheduleWindow::syncSchedule(int reset) {
  Date date;
  Record adopted;
  scheduleviews::adoptedSchedule(viewType, reset, date, adopted);
  // The date is set before the doctor, so that the grid and note loaded by adoptDoctor are those
  // of the new day.
  if (!date.isBlank() && date.dayNumber != scheduleDate().dayNumber && dateEdit) {
    dateEdit->setWindowLong(date.dayNumber);
  }
  if (!adopted.isBlank() && !scheduleviews::isSameDoctor(adopted, doctor)) adoptDoctor(adopted);
}

void DailyScheduleWindow::adoptDoctor(Record& d) {
  // Stored first: the captions, showDay and loadDayNote all read the doctor from this member.
  doctor = d;
  showDoctorCaptions();
  showDay();
  loadDayNote();
}

void DailyScheduleWindow::showDoctorCaptions() {
  const String name = doctorName();
  if (doctorEdit) doctorEdit->setWindowText(name.pText());
  String caption(title, 1);
  if (name.length()) {
    caption += String(" - ");
    caption += name;
  }
  if (dialog) dialog->setWindowText(caption.pText());
  // The other views are told here, so every doctor change made through adoptDoctor reaches them.
  scheduleviews::syncOtherScheduleViews(viewType);
}

void DailyScheduleWindow::dateEdited(Event& e) {
  e.handled = 0;
  const Date day = scheduleDate();
  // A blank date is ignored, and so is a repeated change event for the day handled last, which
  // saves a second reload of the grid and the note.
  if (day.isBlank() || day.dayNumber == handledDay) return;
  handledDay = day.dayNumber;
  repaintHeader();
  showDay();
  loadDayNote();
  scheduleviews::syncOtherScheduleViews(viewType);
}

void DailyScheduleWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != kDoctorPick) return;
  // The look-up row has its own field order, so its fields 3 to 7 are copied into the log-on
  // doctor layout that the rest of the class reads.
  Record picked;
  picked.setString(chosen.getString(kChosenKey), d::kKey);
  picked.setString(chosen.getString(kChosenSurname), d::kSurname);
  picked.setString(chosen.getString(kChosenFirstName), d::kFirstName);
  picked.setString(chosen.getString(kChosenAlias), d::kAlias);
  picked.setString(chosen.getString(kChosenProvider), d::kProvider);
  adoptDoctor(picked);
}

void DailyScheduleWindow::doctorChanged() {
  Record loggedOn = DocumentFrame::get().doctorRecord();
  adoptDoctor(loggedOn);
}

// Passes reset as 0, unlike the 1 used at the end of construction.
void DailyScheduleWindow::onActivate(Event&) { syncSchedule(0); }

void DailyScheduleWindow::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kAppointment, blank, 1);
}

void DailyScheduleWindow::repaintHeader() {
  if (!dialog) return;
  // The dialog's saved image is cleared before the update, so that it does not keep the old date.
  if (BitMap* saved = dialog->pBitMapScreenSave()) saved->clear();
  dialog->updateWindow(nullptr, 0, 1);
}

void DailyScheduleWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const Date day = scheduleDate();
  if (day.isBlank()) return;
  int dayOfMonth = 0, month = 0, year = 0;
  day.getDayMonthYear(dayOfMonth, month, year);
  // Weekday and month names are consecutive string ids. Weekdays count from 0, so day 2 is kSunday
  // + 2; months count from 1, so month 3 is kJanuary + 2.
  String text(scheduletext::kSunday + day.dayOfWeek(), 1);
  text += String(" ");
  text += String(frameworktext::kJanuary + month - 1, 0);
  text += String((" " + std::to_string(dayOfMonth) + ", " + std::to_string(year)).c_str());
  dialog->textColor(0);
  Point at(kHeaderX, kHeaderY);
  dialog->textOut(at, text.pText());
}

Rect DailyScheduleWindow::gridInsets() { return Rect(-3, 32, 5, 57); }

void DailyScheduleWindow::layoutGrid() {
  // The base class lays out the grid first, as the notes button is placed by the grid's height. A
  // grid 250 high in a region starting at y 0 puts the button at 285.
  DataDocument::layoutGrid();
  if (!dialog || !gridTable || !notesButton) return;
  const Rect region = dialog->getRectRegion();
  const Rect grid = gridTable->getWindowRect();
  Rect place(region.x + kNotesLeft, region.y + grid.height + kNotesBelow, region.width - kNotesNarrower,
             kNotesHeight);
  notesButton->moveWindow(place);
}

long DailyScheduleWindow::buttonSet() { return static_cast<long>(Dialog::kCancel | Dialog::kAdd); }

void DailyScheduleWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSchednot))); }

// loadDayNote searches with the provider followed by the date, so this index has to keep that
// order.
void DailyScheduleWindow::indexNumber(int& index) { index = tag::schednot::kDay; }

void DailyScheduleWindow::makeLinks(List& links) {
  namespace n = col::schednot;
  links.insert(new Link(kNoteKey, Link::linkAutoKey | Link::linkCharacter, n::kKey, 0, 0));
  links.insert(new Link(kNoteDoctor, Link::linkCharacter, n::kDoctor, 0, 0));
  links.insert(new Link(kNoteDate, Link::linkDate, n::kDate, 0, 0));
  links.insert(new Link(kNoteText, Link::linkCharacter, n::kText, 0, 0));
}

void DailyScheduleWindow::addGrid(Array& fields) {
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), kGridStyle, Field::kindNone);
}

// Besides returning the node, this moves gridVue to the doctor's day. Callers depend on that
// effect and must call it again after the doctor or date changes.
void DailyScheduleWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node = dayslots::dayNode(provider(), scheduleDate());
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
}

void DailyScheduleWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kSchedule)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

void DailyScheduleWindow::gridIndexNumber(int& index) { index = tag::schedule::kDay; }

void DailyScheduleWindow::makeGridLinks(List& links) { dayslots::addDayLinks(links); }

void DailyScheduleWindow::loadDayNote() {
  if (!dialog) return;
  String key = provider();
  key += scheduleDate().ansi(0);
  int found = 0;
  Record row = formVue.seek(key, found);
  // A day without a note gets an empty record marked with kNewNoteKey, by which editDayNote later
  // recognises a note not yet stored.
  if (!found) {
    row = Record();
    row.setString(String(kNewNoteKey), kNoteKey);
  }
  // Passes 0 to take the text from the new row, because the note field still holds the previous
  // day's text until setRecord runs.
  showNoteIndicator(0, row);
  dialog->setRecord(row, 1, 1, 0, 0);
}

void DailyScheduleWindow::showNoteIndicator(int fromNote, Record& record) {
  // With fromNote set the text comes from the note field, or from the record if there is no such
  // field. The trimmed length becomes the button's mark, so a note of blanks counts as 0.
  String text = fromNote && noteText ? noteText->getWindowText() : record.getString(kNoteText);
  text.trim();
  if (notesButton) {
    notesButton->setWindowIndicia(static_cast<int>(text.length()));
    notesButton->updateWindow(nullptr, 0, 1);
  }
}

void DailyScheduleWindow::editDayNote() {
  if (!dialog || !noteText) return;
  const String text = showNotePad(nullptr, noteText->getWindowText(), kNotePadWidth, kNotePadHeight, true);
  noteText->setWindowText(text.pText());
  Record row = dialog->getRecord();
  // The marker is replaced by an empty key before the write, as the key field is linked with
  // linkAutoKey. An existing note keeps its key and so stays the same row.
  if (row.getString(kNoteKey) == String(kNewNoteKey)) row.setString(String(), kNoteKey);
  row.setString(text, kNoteText);
  // Doctor and date are set from the window on every write, since a new note's record has neither.
  row.setString(provider(), kNoteDoctor);
  row.setLong(scheduleDate().dayNumber, kNoteDate);
  String key = row.getString(kNoteKey);
  VueCode code = vcOk;
  int field = 0;
  Record written = formVue.write(row, code, field, key, dialog);
  // The written record goes back into the form, so the next edit starts from the stored row and
  // its key, not from the marker.
  if (code == vcOk) dialog->setRecord(written, 1, 1, 0, 0);
  showNoteIndicator(1, row);
}

void DailyScheduleWindow::notesClicked(Event& e) {
  e.handled = 1;
  editDayNote();
}

void DailyScheduleWindow::stepperDown(Event& e) {
  e.handled = 1;
  if (!stepper) return;
  stepper->setFocus();
  // A press at x 20 steps back, one at 21 forward. The direction is kept for the ticks that follow
  // while the button is held.
  stepDirection = static_cast<std::int16_t>(e.point().x < kStepperHalf ? -1 : 1);
  // The first step happens at once; the timer, started with kFirstRepeat, takes over only if the
  // button stays down.
  stepDoctor();
  // The form holds the mouse, so that leaving the stepper is seen.
  if (dialog) dialog->setCapture();
  repeat.start(kFirstRepeat);
}

void DailyScheduleWindow::stepperTick(Event&) {
  // Each tick starts the timer again with kNextRepeat, which keeps the doctors moving until
  // stepperUp kills it.
  repeat.start(kNextRepeat);
  stepDoctor();
}

void DailyScheduleWindow::stepperUp(Event& e) {
  e.handled = 1;
  // Release and drag exit can both arrive for one press; the second finds the repeat inactive and
  // must not release the capture again.
  if (!repeat.active) return;
  repeat.kill();
  if (dialog) dialog->releaseCapture();
}

void DailyScheduleWindow::stepDoctor() {
  Record next = scheduleviews::nextScheduleDoctor(doctor, stepDirection);
  // A blank record or the same doctor means there is nowhere to step. The beep says so, and the
  // grid and note are not reloaded.
  if (next.isBlank() || scheduleviews::isSameDoctor(next, doctor)) {
    MessageBeep(0);
    return;
  }
  adoptDoctor(next);
}
