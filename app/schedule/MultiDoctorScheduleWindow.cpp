/*
 * Gathers one day's appointments of a doctor group into a slot grid with a column per doctor. The
 * record in group drives the window: columnProvider reads a column's provider number from it,
 * showGroup fills the headers, and buildDayRows lays out the rows. Changes of group, date, column
 * doctor or appointments all end in queueRefresh, which starts the idle scan again. selectedDoctor
 * is the doctor shared with the other schedule views; selectColumn sends it out and syncSchedule
 * takes it in.
 */
#include "app/schedule/MultiDoctorScheduleWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/TableViews.h"
#include "app/schedule/CalendarTexts.h"
#include "app/schedule/ColumnSlotRows.h"
#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ScheduleBook.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/ViewDoctor.h"
#include "app/schedule/SlotRowLayout.h"
#include "app/schedule/ViewRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

namespace ks = kvo::schedule;
namespace d = logondoctor;
namespace a = dayappointment;
namespace c = calendartext;

constexpr int kSideBarItem = 4;
// The form rows tie a control to its box by these numbers, so a box and the controls in it must
// carry the same one.
constexpr int kDateGroup = 61;
constexpr int kGroupGroup = 62;
constexpr int kNone = -1;
// acceptLookUp tells the two picks apart by these codes. The doctor code is also packed into the
// type of the grid's doctor columns in makeGridFields, so both places must agree.
constexpr long kDoctorPick = 0x13000000L;
constexpr long kGroupPick = 0x10000000L;
constexpr int kChosenSurname = 4;
constexpr int kChosenFirstName = 5;
constexpr int kChosenProvider = 7;
constexpr const char* kIniSection = "Schedule";
constexpr const char* kIniKey = "GroupOdometer";

using Row = FormRow<MultiDoctorScheduleWindow>;

using viewrows::trimmed;
using viewrows::nextRow;

// Used for the form's own view and for groupsByCode alike, so that a record read from either one
// has the same field positions and can be put into group.
void addGroupLinks(List& links) {
  namespace g = col::schedgrp;
  links.insert(new Link(g::kKey, Link::linkAutoKey | Link::linkCharacter, g::kKey, 0, 0));
  // The field number doubles as the column number. The loop ends after the tenth doctor column,
  // since kColumns is 10.
  for (int f = g::kCode; f < g::kDoctor1 + MultiDoctorScheduleWindow::kColumns; ++f) {
    links.insert(new Link(f, Link::linkCharacter, f, 0, 0));
  }
}

}  // namespace

MultiDoctorScheduleWindow::MultiDoctorScheduleWindow(Record& initial, int hidden)
    : SlotScheduleWindow(c::kMultiDoctorTitle, kSideBarItem, initial, hidden, kFirstText, kColumns) {
  {
    // Ordered by provider number: a node record holding just that number, followed by goBeg,
    // fetches one doctor.
    List links(1);
    tableviews::addLink(links, d::kKey, Link::linkCharacter, col::doctor::kKey, 0);
    tableviews::addLink(links, d::kSurname, Link::linkCharacter, col::doctor::kSurname, 0);
    tableviews::addLink(links, d::kFirstName, Link::linkCharacter, col::doctor::kFirstname, 0);
    tableviews::addLink(links, d::kProvider, Link::linkCharacter | 0x10000000L, col::doctor::kProvider, 0, 0);
    tableviews::addLink(links, d::kAlias, Link::linkCharacter, col::doctor::kAlias, 0);
    tableviews::openView(doctorView, links, {tbl::kDoctor}, tag::doctor::kProvider);
  }
  {
    List links(1);
    // A second view of the groups in code order for the spinner. The form's own view is ordered by
    // key, which the remembered group and the look-up need.
    addGroupLinks(links);
    tableviews::openView(groupsByCode, links, {tbl::kSchedgrp}, tag::schedgrp::kCode);
  }
  // Called from this constructor's body, where virtual calls already reach this class's makeFields
  // and makeLinks. The control pointers used below are filled from the form rows, so they come
  // after it.
  initDocument(1);
  groupSpin.attach(groupSpinner, c::kGroupSpinner, dialog, [this](int step) { stepGroup(step); });
  attachGrid(CallBack(&MultiDoctorScheduleWindow::selectColumn, this, evLButtonDown));
  fillClient();
  // The date is set before the callback is attached, so that this first value does not go through
  // dateChanged while no group is loaded.
  if (dateEdit) {
    Date today;
    today.today();
    dateEdit->setWindowLong(today.dayNumber);
    dateEdit->insertCallBack(CallBack(&MultiDoctorScheduleWindow::dateChanged, this, evEditChange));
  }
  // The group must be loaded before showGroup can name the columns. syncSchedule comes last, since
  // a date adopted from another view goes through dateChanged and scans again.
  loadInitialGroup();
  showGroup();
  syncSchedule(1);
}

int MultiDoctorScheduleWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void MultiDoctorScheduleWindow::makeFields(Array& fields) {
  // The last value of a row names the member that receives the control's window; boxes that no
  // code touches have nullptr.
  const Row form[] = {
      {ctGroup, 0, kDateGroup, 4, 4, 88, 25, "", kNone, 0x1, 0, nullptr},
      {ctEditDate, kDateGroup, 0, 4, 3, 80, 19, "", kNone, 0x88020001, 0, &MultiDoctorScheduleWindow::dateEdit},
      {ctGroup, 0, 0, 95, 4, 99, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, 0, 0, 197, 4, 109, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, 0, kGroupGroup, 309, 4, 139, 25, "", kNone, 0x1, 0, nullptr},
      {ctEdit, kGroupGroup, 0, 4, 3, 86, 19, "", kNone, 0x10400001, 0, &MultiDoctorScheduleWindow::groupEdit},
      {ctGroup, kGroupGroup, 0, 93, 3, 42, 19, "", kNone, 0x1, 0, &MultiDoctorScheduleWindow::groupSpinner},
  };
  addFormRows(fields, this, form, std::size(form));
  viewdoctor::addGrid(fields, this);
}

void MultiDoctorScheduleWindow::makeGridFields(Array& columns) {
  const long doctorColumn = static_cast<long>(Field::kindTextAlt | Field::flagSearchEdit | Field::flagAutoLookUp |
                                              static_cast<unsigned long>(kDoctorPick));
  // The time comes first, then the ten doctor columns, which read the row's fields 16 to 25
  // (kFirstText + column).
  std::vector<GridColumn> spec = {{"At", kTime, 60, Field::kindTime}};
  for (int column = 0; column < kColumns; ++column) spec.push_back({"", kFirstText + column, 108, doctorColumn});
  addGridColumns(columns, 0, spec, false);
}

void MultiDoctorScheduleWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSchedgrp))); }

// Key order is what the form view's seeks in loadInitialGroup and acceptLookUp depend on.
void MultiDoctorScheduleWindow::indexNumber(int& index) { index = tag::schedgrp::kKey; }

void MultiDoctorScheduleWindow::makeLinks(List& links) { addGroupLinks(links); }

String MultiDoctorScheduleWindow::columnProvider(int column) {
  // Out-of-range columns and a blank group answer an empty number, which the callers take as an
  // unused column. Column 2, for instance, reads field 5 of the group.
  if (column < 0 || column >= kColumns || group.isBlank()) return String();
  return trimmed(group.getString(kGroupFirstDoctor + column));
}

void MultiDoctorScheduleWindow::loadInitialGroup() {
  group = formVue.goBeg();
  // With no group at all, a default one is written. If that write fails, group stays blank and the
  // columns count as unused.
  if (group.isBlank()) {
    Record fresh;
    fresh.setString(String(c::kDefaultGroupCode, 1), kGroupCode);
    fresh.setString(String(c::kDefaultGroupDescription, 1), kGroupDescription);
    String none;
    VueCode code = vcOk;
    int field = 0;
    Record written = formVue.write(fresh, code, field, none, dialog);
    if (code == vcOk) group = written;
  }
  String remembered = trimmed(String(kIniSection, kIniKey, "", IniFile::path().pText()));
  if (!remembered.length()) return;
  int found = 0;
  Record row = formVue.seek(remembered, found);
  // A remembered group that is gone gives the next one; past the last one
  // it falls back to the first.
  const bool pastLast = row.isBlank() || (!found && std::string(trimmed(row.getString(kGroupKey)).pText()) < remembered.pText());
  // Keys are compared as text. If 0005 is remembered and the seek gives 0007, that row is kept; a
  // row of 0003 lies below the remembered key and is replaced by the first group.
  group = pastLast ? formVue.goBeg() : row;
}

void MultiDoctorScheduleWindow::showGroup() {
  if (groupEdit) groupEdit->setWindowText(trimmed(group.getString(kGroupCode)).pText());
  // A blank group leaves the remembered key as it was.
  if (!group.isBlank()) {
    String::writeProfile(kIniSection, kIniKey, trimmed(group.getString(kGroupKey)).pText(), IniFile::path().pText());
  }
  for (int column = 0; column < kColumns; ++column) {
    Window* edit = headerEdit(column);
    if (!edit) continue;
    // The name stays empty for an unused column or an unknown doctor, which clears what the
    // previous group left in the header.
    String name;
    const String number = columnProvider(column);
    if (number.length()) {
      Record node;
      node.setString(number, d::kProvider);
      doctorView.setNodeRecord(node);
      Record doctor = doctorView.goBeg();
      if (!doctor.isBlank()) name = viewdoctor::shortName(doctor);
    }
    edit->setWindowText(name.pText());
  }
  queueRefresh(0);
}

Window* MultiDoctorScheduleWindow::headerEdit(int column) {
  // The marker and the time come first.
  auto* field = static_cast<Field*>(gridFields.pObjectAt(column + 2));
  return field ? field->pWin : nullptr;
}

void MultiDoctorScheduleWindow::stepGroup(int direction) {
  // The spinner's amount is reduced to its sign, so one call moves by one code.
  const int step = direction < 0 ? -1 : 1;
  Record next;
  if (group.isBlank()) {
    next = step > 0 ? groupsByCode.goBeg() : groupsByCode.goEnd();
  } else {
    String code = group.getString(kGroupCode);
    const String own = trimmed(code);
    // Finds the shown code in code order and walks past the rows that carry it. With codes A, B, B
    // and C, stepping on from B gives C and stepping back gives A.
    int found = 0;
    Record row = groupsByCode.seek(code, found);
    if (row.isBlank() && step < 0) row = groupsByCode.goEnd();
    while (!row.isBlank() && trimmed(row.getString(kGroupCode)) == own) row = nextRow(groupsByCode, row, step);
    // Walking back from a missing code starts below it already.
    if (!row.isBlank() && step > 0 && std::string(trimmed(row.getString(kGroupCode)).pText()) < own.pText()) {
      row = Record();
    }
    next = row;
  }
  // At either end the shown group stays and a beep answers.
  if (next.isBlank()) {
    MessageBeep(0);
    return;
  }
  group = next;
  showGroup();
}

void MultiDoctorScheduleWindow::queueRefresh(int inPlace) {
  startScan(inPlace, CallBack(&MultiDoctorScheduleWindow::refreshStep, this, evIdle));
}

// Works in two passes, because the row length must be known before a column can be marked. A
// doctor on 15-minute slots beside one on 10-minute slots gives rows of 10 minutes.
void MultiDoctorScheduleWindow::buildDayRows() {
  const Date day = scheduleDate();
  const int weekday = day.isBlank() ? 0 : day.dayOfWeek();
  std::vector<ks::DayHours> hours(kColumns);
  std::vector<long> slots;
  for (int column = 0; column < kColumns; ++column) {
    const String number = columnProvider(column);
    if (!number.length()) continue;
    Record hoursRow = DocumentFrame::get().doctorHoursRecord(number, 0);
    // A doctor without office hours keeps the default DayHours and has no say in the slot length.
    if (hoursRow.isBlank()) continue;
    hours[static_cast<std::size_t>(column)] = officeHoursOf(hoursRow).day[weekday];
    slots.push_back(hours[static_cast<std::size_t>(column)].slotMinutes);
  }
  rows.start(ks::smallestSlotSeconds(slots), kColumns);
  for (int column = 0; column < kColumns; ++column) {
    const String number = columnProvider(column);
    if (!number.length()) continue;
    Record block = columnslots::blockRow(blockView, number, day);
    const String text = block.isBlank() ? String() : trimmed(block.getString(columnslots::block::kText));
    rows.markColumn(column, hours[static_cast<std::size_t>(column)], text.pText());
  }
  rows.alignLeadIns();
}

int MultiDoctorScheduleWindow::isColumnUsed(int column) { return columnProvider(column).length() ? 1 : 0; }

Record MultiDoctorScheduleWindow::columnNode(int column) {
  return dayslots::dayNode(columnProvider(column), scheduleDate());
}

void MultiDoctorScheduleWindow::selectColumn(Event& e) {
  e.handled = 0;
  // The marker and the time take the first two grid columns, so grid column 4 is doctor column 2.
  // A click on those two gives a negative column, for which columnProvider answers an empty
  // number.
  const int column = static_cast<int>(e.wParam) - 2;
  const String number = columnProvider(column);
  if (!number.length()) return;
  selectedColumn = column;
  // The column is still noted above, since one doctor may stand in two columns; the other views
  // need no news.
  if (number == trimmed(selectedDoctor.getString(d::kProvider))) return;
  Record node;
  node.setString(number, d::kProvider);
  doctorView.setNodeRecord(node);
  Record doctor = doctorView.goBeg();
  if (doctor.isBlank()) return;
  selectedDoctor = doctor;
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

void MultiDoctorScheduleWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode == kGroupPick) {
    String key = trimmed(chosen.getString(kGroupKey));
    int found = 0;
    Record row = formVue.seek(key, found);
    if (!found || row.isBlank()) return;
    group = row;
    showGroup();
    return;
  }
  if (lookUpCode != kDoctorPick) return;
  if (group.isBlank()) {
    MessageBeep(0);
    return;
  }
  // The pick does not say which column it is for, so the header edit in focus decides. Without one
  // the pick is dropped.
  int column = -1;
  HWND focused = GetFocus();
  for (int n = 0; n < kColumns; ++n) {
    Window* edit = headerEdit(n);
    if (edit && (edit->hWnd == focused || edit == Qel::pWinFocus)) column = n;
  }
  if (column < 0) return;
  headerEdit(column)->setWindowText(
      viewdoctor::shortName(chosen.getString(kChosenSurname), chosen.getString(kChosenFirstName)).pText());
  group.setString(trimmed(chosen.getString(kChosenProvider)), kGroupFirstDoctor + column);
  String key = group.getString(kGroupKey);
  VueCode code = vcOk;
  int field = 0;
  Record written = formVue.write(group, code, field, key, dialog);
  if (code == vcOk) group = written;
  queueRefresh(0);
}

void MultiDoctorScheduleWindow::appointmentsChanged(Date& first, Date& second) {
  // A change on another day leaves the grid alone; one on the shown day is scanned in place.
  if (!viewdoctor::isOneOf(scheduleDate(), first, second)) return;
  queueRefresh(1);
}

void MultiDoctorScheduleWindow::syncSchedule(int reset) {
  Date date;
  Record adopted;
  scheduleviews::adoptedSchedule(kTypeId, reset, date, adopted);
  if (!adopted.isBlank()) selectedDoctor = adopted;
  // Setting the date runs dateChanged, which tells the other views in turn, so an equal date is
  // not set again.
  if (!date.isBlank() && date.dayNumber != scheduleDate().dayNumber && dateEdit) dateEdit->setWindowLong(date.dayNumber);
}

void MultiDoctorScheduleWindow::dateChanged(Event& e) {
  e.handled = 0;
  // A blank date, as while it is being typed, keeps the grid as it is.
  if (scheduleDate().isBlank()) return;
  repaintForm(0);
  queueRefresh(0);
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

void MultiDoctorScheduleWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const Date day = scheduleDate();
  if (day.isBlank()) return;
  int dd = 0, mm = 0, yy = 0;
  day.getDayMonthYear(dd, mm, yy);
  // The weekday and month texts must have consecutive numbers: Sunday counts as 0, so Wednesday is
  // kSunday + 3, and March is kJanuary + 2.
  String text(scheduletext::kSunday + day.dayOfWeek(), 1);
  text += String(" ");
  text += String(frameworktext::kJanuary + mm - 1, 0);
  text += String((" " + std::to_string(dd) + ", " + std::to_string(yy)).c_str());
  dialog->textColor(0);
  // The point lies inside the empty box that makeFields puts at 197, 4; the two must move
  // together.
  Point at(202, 10);
  dialog->textOut(at, text.pText());
}
