/*
 * Shows one doctor's week, Sunday to Saturday, as seven columns of slots. The date edit holds the
 * date: the week spinner, a click in the grid and syncSchedule write to it, and dateChanged then
 * decides whether another week must be gathered. A new doctor goes through newDoctor and retitle,
 * which restart the scan and tell the other views. scanDate is the Sunday the running scan reads,
 * while scanWeek is the Sunday dateChanged compares with to avoid needless scans.
 */
#include "app/schedule/WeekScheduleWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LogOnDoctorLayout.h"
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

constexpr int kSideBarItem = 3;
constexpr int kDateGroup = 51;
constexpr int kDoctorGroup = 52;
constexpr int kNone = -1;
constexpr long kDoctorPick = 0x13000000L;
constexpr int kNarrowClient = 800;
constexpr int kDays = 7;

using Row = FormRow<WeekScheduleWindow>;

using viewrows::trimmed;

std::string dateText(long day) {
  int dd = 0, mm = 0, yy = 0;
  Date(day).getDayMonthYear(dd, mm, yy);
  // Months count from 1 and the name ids from kJanuary, so month 3 reads string 254.
  return std::string(String(frameworktext::kJanuary + mm - 1, 0).pText()) + " " + std::to_string(dd) + ", " +
         std::to_string(yy);
}

}  // namespace

WeekScheduleWindow::WeekScheduleWindow(Record& initial, int hidden)
    : SlotScheduleWindow(c::kWeekTitle, kSideBarItem, initial, hidden, kFirstText, kDays) {
  // Runs in this constructor because virtual calls made from a base constructor would not reach
  // this class's overrides. The lines below use the controls the form rows bind to members.
  initDocument(1);
  weekSpin.attach(weekSpinner, c::kWeekSpinner, dialog, [this](int step) {
    const Date shown = scheduleDate();
    // Whole weeks are added, so the weekday and with it the chosen column stay the same.
    if (!shown.isBlank() && dateEdit) dateEdit->setWindowLong(shown.dayNumber + 7 * step);
  });
  doctorSpin.attach(doctorSpinner, c::kDoctorSpinner, dialog, [this](int step) { stepDoctor(step); });
  if (dateEdit) dateEdit->insertCallBack(CallBack(&WeekScheduleWindow::dateChanged, this, evEditChange));
  attachGrid(CallBack(&WeekScheduleWindow::gridClicked, this, evLButtonDown));
  Window** client = Qel::pMdiClient();
  if (client && *client && (*client)->getClientRect().width < kNarrowClient && gridTable) {
    Event none;
    gridTable->setHScrollPos(1, none);
    gridTable->hScroll(none);
  }
  fillClient();
  // Comes last, when the date callback and the grid's view are in place, because it sets the first
  // date and doctor and so can start a scan.
  syncSchedule(1);
}

int WeekScheduleWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void WeekScheduleWindow::makeFields(Array& fields) {
  // Rows inside a group are placed relative to it: the date edit at 4 and its spinner at 88, 42
  // wide, end at 130 within the group's 134.
  const Row form[] = {
      {ctGroup, 0, kDateGroup, 4, 4, 134, 25, "", kNone, 0x1, 0, nullptr},
      {ctEditDate, kDateGroup, 0, 4, 3, 80, 19, "", kNone, 0x88020001, 0, &WeekScheduleWindow::dateEdit},
      {ctGroup, kDateGroup, 0, 88, 3, 42, 19, "", kNone, 0x1, 0, &WeekScheduleWindow::weekSpinner},
      {ctGroup, 0, 0, 141, 4, 165, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, 0, kDoctorGroup, 309, 4, 139, 25, "", kNone, 0x1, 0, nullptr},
      {ctEdit, kDoctorGroup, 0, 4, 3, 86, 19, "", kNone, 0x13400001, 0, &WeekScheduleWindow::doctorEdit},
      {ctGroup, kDoctorGroup, 0, 93, 3, 42, 19, "", kNone, 0x1, 0, &WeekScheduleWindow::doctorSpinner},
  };
  addFormRows(fields, this, form, std::size(form));
  viewdoctor::addGrid(fields, this);
}

void WeekScheduleWindow::makeGridFields(Array& columns) {
  // spec keeps c_str() pointers into these strings, so names must be filled completely before the
  // first pointer is taken and must live until addGridColumns is done.
  std::vector<std::string> names;
  for (int day = 0; day < 7; ++day) names.emplace_back(String(scheduletext::kSunday + day, 1).pText());
  std::vector<GridColumn> spec = {{"At", kTime, 60, Field::kindTime}};
  for (int day = 0; day < 7; ++day) spec.push_back({names[static_cast<std::size_t>(day)].c_str(), kFirstText + day, 108, Field::kindTextAlt});
  addGridColumns(columns, 0, spec, false);
}

void WeekScheduleWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kDoctbloc))); }

void WeekScheduleWindow::indexNumber(int& index) { index = tag::doctbloc::kDay; }

void WeekScheduleWindow::makeLinks(List& links) { columnslots::addBlockLinks(links); }

long WeekScheduleWindow::sunday() {
  const Date shown = scheduleDate();
  // dayOfWeek counts from 0 for Sunday: a Wednesday with day number 1003 gives 1000. A blank date
  // stays blank, and callers test for that.
  return shown.isBlank() ? Date::kBlank : shown.dayNumber - shown.dayOfWeek();
}

String WeekScheduleWindow::provider() { return trimmed(shownDoctor.getString(d::kProvider)); }

// Fixed once per scan, so that all columns belong to one week even if the date edit changes
// between idle steps.
void WeekScheduleWindow::scanStarting() { scanDate = sunday(); }

Record WeekScheduleWindow::columnNode(int column) { return dayslots::dayNode(provider(), Date(scanDate + column)); }

void WeekScheduleWindow::startWeekScan(int inPlace) {
  startScan(inPlace, CallBack(&WeekScheduleWindow::weekScanStep, this, evIdle));
}

void WeekScheduleWindow::buildWeekRows() {
  scanWeek = scanDate;
  const String number = provider();
  // Without a provider number or an hours record the week is laid out with default OfficeHours.
  Record hoursRow = number.length() ? DocumentFrame::get().doctorHoursRecord(number, 0) : Record();
  const ks::OfficeHours hours = hoursRow.isBlank() ? ks::OfficeHours() : officeHoursOf(hoursRow);
  std::vector<long> slots;
  for (const ks::DayHours& day : hours.day) slots.push_back(day.slotMinutes);
  // The seven columns share one set of rows, so the slot lengths of all days are collected first
  // to find a common step.
  rows.start(ks::smallestSlotSeconds(slots), kDays);
  for (int day = 0; day < kDays; ++day) {
    Record block = columnslots::blockRow(blockView, number, Date(scanDate + day));
    // A day without a block record is marked with an empty text.
    const String text = block.isBlank() ? String() : trimmed(block.getString(columnslots::block::kText));
    rows.markColumn(day, hours.day[day], text.pText());
  }
  rows.alignLeadIns();
}

void WeekScheduleWindow::appointmentsChanged(Date& first, Date& second) {
  const long from = sunday();
  if (from == Date::kBlank) return;
  const auto inWeek = [from](const Date& day) {
    // Both ends count: for a Sunday of 1000, day 1006 is in the week and 1007 is not.
    return !day.isBlank() && day.dayNumber >= from && day.dayNumber <= from + 6;
  };
  // One date inside the week is enough, as when an appointment moves into this week or out of it.
  if (!inWeek(first) && !inWeek(second)) return;
  startWeekScan(1);
}

void WeekScheduleWindow::syncSchedule(int reset) {
  Date date;
  Record adopted;
  scheduleviews::adoptedSchedule(kTypeId, reset, date, adopted);
  // Values are set only when they differ, which avoids needless scans and broadcasts. The date
  // goes first, so that a scan started by the new doctor already reads the new week.
  if (!date.isBlank() && date.dayNumber != scheduleDate().dayNumber && dateEdit) dateEdit->setWindowLong(date.dayNumber);
  if (!adopted.isBlank() && !scheduleviews::isSameDoctor(adopted, shownDoctor)) newDoctor(adopted);
}

void WeekScheduleWindow::newDoctor(Record& doctor) {
  // Stored before retitle, which takes the name from it, and before the scan, which takes the
  // provider number from it.
  shownDoctor = doctor;
  retitle();
}

void WeekScheduleWindow::retitle() {
  const String name = viewdoctor::shortName(shownDoctor);
  if (doctorEdit) doctorEdit->setWindowText(name.pText());
  if (dialog) dialog->setWindowText(viewdoctor::caption(c::kWeekTitle, name).pText());
  startWeekScan(0);
  // Does nothing while this view is itself being told by another one, since the shared flag is set
  // then.
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

void WeekScheduleWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != kDoctorPick) return;
  Record picked = viewdoctor::pickedDoctor(chosen);
  newDoctor(picked);
}

void WeekScheduleWindow::doctorChanged() {
  Record loggedOn = DocumentFrame::get().doctorRecord();
  // No comparison with the shown doctor here: the week is gathered again even if the doctor is the
  // same.
  newDoctor(loggedOn);
}

void WeekScheduleWindow::stepDoctor(int direction) {
  viewdoctor::stepDoctor(shownDoctor, direction, [this](Record& next) { newDoctor(next); });
}

void WeekScheduleWindow::dateChanged(Event& e) {
  e.handled = 0;
  // While the date is blank the old rows stay and the other views are told nothing.
  if (scheduleDate().isBlank()) return;
  // Going from day 1003 to 1005 keeps Sunday 1000, so nothing is gathered again, but the other
  // views still hear of the new day.
  if (sunday() != scanWeek || scanWeek == Date::kBlank) {
    // The week's range is painted on the form and not held in a control, so the form must be
    // painted again.
    repaintForm(0);
    // Set already here, because the rows are built only in a later idle step; until then another
    // change within the same week would restart the scan.
    scanWeek = sunday();
    startWeekScan(0);
  }
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

void WeekScheduleWindow::gridClicked(Event& e) {
  e.handled = 0;
  // Sunday's column arrives as 2 and Saturday's as 8, so 5 becomes 3, Wednesday. Lower values,
  // such as the time column's, turn negative and are ignored.
  const int column = static_cast<int>(e.wParam) - 2;
  if (column < 0 || column > 6 || !dateEdit || sunday() == Date::kBlank) return;
  // Moves the date to the clicked day, which is how chosenColumn knows the day when a double click
  // follows.
  dateEdit->setWindowLong(sunday() + column);
}

int WeekScheduleWindow::chosenColumn() {
  const Date shown = scheduleDate();
  return shown.isBlank() ? 0 : shown.dayOfWeek();
}

void WeekScheduleWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  const long from = sunday();
  if (from == Date::kBlank) return;
  const std::string text = dateText(from) + " - " + dateText(from + 6);
  dialog->textColor(0);
  // Lies inside the empty group that makeFields places at 141, 4 between the date and the doctor.
  Point at(145, 10);
  dialog->textOut(at, text.c_str());
}
