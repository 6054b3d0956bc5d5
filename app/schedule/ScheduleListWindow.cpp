/*
 * Shows a patient's appointments in a grid, each with its doctor, and opens the appointment
 * document from there. The tables, columns and links of the grid are given by separate overrides
 * that meet in the GridField numbers, so a field must keep one number in all of them. The status
 * letter is not read from a table: fillStatusLetter works it out from the row's state flags when a
 * field is shown. Add and double click each build a small record in the appointment document's own
 * field numbers and pass it to the frame.
 */
#include "app/schedule/ScheduleListWindow.h"

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/GridColumns.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/RecurringTexts.h"
#include "app/schedule/rules/AppointmentStatus.h"
#include "app/schedule/ScheduleTexts.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Long.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarScheduleItem = 5;
constexpr long kChar = Link::linkCharacter;
constexpr long kNode = 0x10000000L;
constexpr long kRelatesDoctor = 0x400000L;

using G = ScheduleListWindow::GridField;

}  // namespace

ScheduleListWindow::ScheduleListWindow(Record& initial, int hidden)
    : PatientSubList(recurringtext::kScheduleListTitle, kSideBarScheduleItem, initial, hidden, Rect(0, 0, 420, 343)) {
  initDocument(1);
  // Attached after initDocument and only if there is a grid. Without this handler nothing here
  // would fill the "S" column.
  if (gridTable) gridTable->insertCallBack(CallBack(&ScheduleListWindow::fillStatusLetter, this, evShowField));
  openProvinceView();
  afterCreate();
}

int ScheduleListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

List ScheduleListWindow::reportRecords() {
  List values(1);
  values.insert(new String(shownPatientKey()));
  values.insert(new Long(Date::kBlank));
  // Today is worked out on each call, so a window left open past midnight uses the new date.
  values.insert(new Long(Date().today().dayNumber));
  return values;
}

void ScheduleListWindow::add(Event& e) {
  e.handled = 1;
  Record next;
  // Only the patient is filled in; doctor, date and time are left for the new appointment. It
  // opens with kByDoctor, whereas an existing row opens with kByPatient.
  next.setString(shownPatientKey(), appointment::kPatient);
  DocumentFrame::get().openDocument(doc::kAppointment, next, PatientScheduleDoc::kByDoctor);
}

// The appointment document walks the patient's appointments from the row.
void ScheduleListWindow::gridDoubleClick(Event& e) {
  // Set before the checks, so a double click on a blank row counts as handled too and simply does
  // nothing.
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  if (row.isBlank()) return;
  // The grid and the appointment document number their fields differently, so the values are
  // copied one by one and the grid row cannot be passed as it is. The date goes across as a
  // number, the others as text.
  Record chosen;
  chosen.setString(row.getString(G::kKey), appointment::kKey);
  chosen.setString(row.getString(G::kPatientKey), appointment::kPatient);
  chosen.setLong(row.getLong(G::kDate), appointment::kDate);
  chosen.setString(row.getString(G::kStart), appointment::kStart);
  DocumentFrame::get().openDocument(doc::kAppointment, chosen, PatientScheduleDoc::kByPatient);
}

// The first state set gives the letter; a row with none keeps what the
// field holds.
void ScheduleListWindow::fillStatusLetter(Event& e) {
  // The event carries the address of the row being shown, so a letter set here goes straight into
  // that row.
  auto* row = reinterpret_cast<Record*>(e.lParam);
  if (!row) return;
  // firstState asks about table columns, but the row holds grid fields, so each column is looked
  // up in kStateColumns and its position n gives the field kFirstState + n. A column that is not
  // in the list counts as not set.
  const int state = kvo::schedule::firstState([&](int column) {
    for (int n = 0; n < kStates; ++n) {
      if (kvo::schedule::kStateColumns[n] == column) return row->getLong(G::kFirstState + n) != 0;
    }
    return false;
  });
  // The state is also the offset into kStateLetters, from which one character is taken: state 2
  // gives the third letter. The letters must therefore stay in the order of the states.
  if (state >= 0) row->setString(String(scheduletext::kStateLetters + state, 1), G::kStatusLetter);
}

void ScheduleListWindow::gridTableList(List& tables) {
  // The order matters: the schedule becomes table 0 and the doctor table 1, the numbers used in
  // makeGridLinks.
  for (int id : {tbl::kSchedule, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

void ScheduleListWindow::gridIndexNumber(int& index) { index = tag::schedule::kPatient; }

void ScheduleListWindow::gridDirection(int& order) { order = -1; }

void ScheduleListWindow::makeGridFields(Array& columns) {
  constexpr long kText = Field::kindTextAlt;
  // The fields listed here are the visible ones. The keys and state flags are linked in
  // makeGridLinks without a column, for the double click and the status letter to use.
  addGridColumns(columns, G::kKey,
                 {
                     {"Date", G::kDate, 62, Field::kindDate},
                     {"At", G::kStart, 60, Field::kindTime},
                     {"For", G::kMinutes, 28, kText},
                     {"Re", G::kReason, 163, kText},
                     {"S", G::kStatusLetter, 14, Field::kindDisplay},
                     {"Doctor", G::kDoctorSurname, 78, kText},
                     {"First", G::kDoctorFirstName, 92, kText},
                     {"Alias", G::kDoctorAlias, 35, kText},
                 },
                 false);
}

void ScheduleListWindow::makeGridLinks(List& links) {
  namespace sc = col::schedule;
  namespace dc = col::doctor;
  // The seven state fields must follow the order of kStateColumns, since fillStatusLetter finds a
  // flag by its position; swapping two links would show the wrong letter. The status letter itself
  // has no link, as no table column stands behind it.
  const struct {
    int field;
    long flags;
    int column;
    int table;
  } spec[] = {
      {G::kKey, kChar, sc::kKey, 0},
      {G::kPatientKey, kNode | kChar, sc::kPatient, 0},
      {G::kDoctorKey, kRelatesDoctor | kChar, sc::kDoctorkey, 0},
      {G::kDate, Link::linkDate, sc::kDate, 0},
      {G::kStart, kChar, sc::kStart, 0},
      {G::kMinutes, kChar, sc::kMinutes, 0},
      {G::kReason, kChar, sc::kReason, 0},
      {G::kFirstState, Link::linkLogical, sc::kToconfirm, 0},
      {G::kFirstState + 1, Link::linkLogical, sc::kConfirmed, 0},
      {G::kFirstState + 2, Link::linkLogical, sc::kArrived, 0},
      {G::kFirstState + 3, Link::linkLogical, sc::kCompleted, 0},
      {G::kFirstState + 4, Link::linkLogical, sc::kNoshow, 0},
      {G::kFirstState + 5, Link::linkLogical, sc::kReschedule, 0},
      {G::kFirstState + 6, Link::linkLogical, sc::kCanceled, 0},
      {G::kDoctorSurname, kChar, dc::kSurname, 1},
      {G::kDoctorFirstName, kChar, dc::kFirstname, 1},
      {G::kDoctorAlias, kChar, dc::kAlias, 1},
  };
  for (const auto& l : spec) links.insert(new Link(l.field, l.flags, l.column, l.table, 0));
}
