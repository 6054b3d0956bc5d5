/*
 * Shows a doctor's month as a calendar whose cells carry an appointment count, a bar of the booked
 * time and the text of a blocked day. A new doctor or month goes to buildMonthCells, which fills
 * the cells from office hours and block rows at once and leaves the appointments to a scan in idle
 * calls. Spinners and grid clicks just write the date edit and leave the rest to dateChanged.
 * Handlers change the date, the doctor or cells and ask for a repaint; paintHeader then draws from
 * them. The vector cells is indexed by day of the month, entry 0 unused.
 */
#include "app/schedule/MonthScheduleWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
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
#include "framework/core/Line.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace ks = kvo::schedule;
namespace d = logondoctor;
namespace c = calendartext;

constexpr int kSideBarItem = 0;
constexpr int kDateGroup = 41;
constexpr int kDoctorGroup = 42;
constexpr int kWeekdayGroup = 43;
constexpr int kNone = -1;
constexpr long kDoctorPick = 0x13000000L;
constexpr int kDateTextWidth = 15;

constexpr long kWhite = 0xFFFFFF;
constexpr long kLightGrey = 0xC0C0C0;
constexpr long kGrey = 0x808080;
constexpr long kBlack = 0x000000;
// Colours are in the Windows order 0xBBGGRR, so blue is the high byte and red the low one.
constexpr long kBlue = 0xFF0000;
// The day numbers' yellow, green and red in shades dark enough to read on
// the grey of the calendar (a contrast of 3:1 or more).
constexpr long kYellow = 0x005080;
constexpr long kGreen = 0x007000;
constexpr long kRed = 0x0000C0;

using Row = FormRow<MonthScheduleWindow>;

using viewrows::trimmed;
using viewrows::nextRow;

int dayOfMonth(const Date& day) {
  int dd = 0, mm = 0, yy = 0;
  day.getDayMonthYear(dd, mm, yy);
  return dd;
}

Date firstOfMonth(const Date& day) {
  int dd = 0, mm = 0, yy = 0;
  day.getDayMonthYear(dd, mm, yy);
  Date first;
  first.setDayMonthYear(1, mm, yy);
  return first;
}

// Compares the first days of both months. A blank day matches nothing, not even another blank, so
// showMonth then rebuilds the cells.
bool sameMonth(long a, long b) {
  if (a == Date::kBlank || b == Date::kBlank) return false;
  return firstOfMonth(Date(a)).dayNumber == firstOfMonth(Date(b)).dayNumber;
}

void drawLine(Window* w, long colour, int x0, int y0, int x1, int y1) {
  w->pen(colour, PS_SOLID, 1);
  Line l(Point(x0, y0), Point(x1, y1));
  w->line(l);
}

long shadeColour(ks::Shade shade) {
  switch (shade) {
    case ks::Shade::kFree:
      return kLightGrey;
    case ks::Shade::kOnce:
      return kGrey;
    case ks::Shade::kMore:
      return kBlack;
    case ks::Shade::kBeyond:
      break;
  }
  return kWhite;
}

}  // namespace

MonthScheduleWindow::MonthScheduleWindow(Record& initial, int hidden)
    : ScheduleViewWindow(Rect(0, 0, 458, 388), c::kMonthTitle, kSideBarItem, initial, hidden) {
  today.today();
  dayslots::openDayView(appointmentView);
  // The attach calls and handlers below need the windows that the rows of makeFields assign to
  // members, so they come after this.
  initDocument(1);
  monthSpin.attach(monthSpinner, c::kMonthSpinner, dialog, [this](int step) { stepMonths(step); });
  yearSpin.attach(yearSpinner, c::kYearSpinner, dialog, [this](int step) { stepMonths(12 * step); });
  doctorSpin.attach(doctorSpinner, c::kDoctorSpinner, dialog, [this](int step) { stepDoctor(step); });
  if (blockButton) blockButton->insertCallBack(CallBack(&MonthScheduleWindow::toggleDayBlock, this, evClicked));
  if (monthGrid) {
    monthGrid->insertCallBack(CallBack(&MonthScheduleWindow::gridClicked, this, evLButtonDown));
    monthGrid->insertCallBack(CallBack(&MonthScheduleWindow::gridDoubleClicked, this, evLButtonDoubleClick));
  }
  if (dateEdit) dateEdit->insertCallBack(CallBack(&MonthScheduleWindow::dateChanged, this, evEditChange));
  // Comes last, because taking over a doctor fills the controls and the cells.
  syncSchedule(1);
}

// The idle step points to this window and uses its cells and view, so it is detached before they
// go.
MonthScheduleWindow::~MonthScheduleWindow() { scan.stop(); }

int MonthScheduleWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void MonthScheduleWindow::makeFields(Array& fields) {
  // The rows hold a bare pointer to this text, so it has to live until addFormRows is done.
  const String block(c::kBlock, 1);
  // The second value of a row is the group it sits in and the third the group it opens; positions
  // inside a group count from that group's corner. The last value is the member that receives the
  // window.
  const Row rows[] = {
      {ctGroup, 0, kDateGroup, 4, 4, 178, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, kDateGroup, 0, 4, 3, 42, 19, "", kNone, 0x1, 0, &MonthScheduleWindow::monthSpinner},
      {ctEditDate, kDateGroup, 0, 49, 3, 80, 19, "", kNone, 0x88020001, 0, &MonthScheduleWindow::dateEdit},
      {ctGroup, kDateGroup, 0, 132, 3, 42, 19, "", kNone, 0x1, 0, &MonthScheduleWindow::yearSpinner},
      {ctGroup, 0, 0, 185, 4, 80, 25, "", kNone, 0x1, 0, nullptr},
      {ctPushButton, 0, 0, 268, 4, 37, 25, block.pText(), kNone, 0x1, 0, &MonthScheduleWindow::blockButton},
      {ctGroup, 0, kDoctorGroup, 308, 4, 140, 25, "", kNone, 0x1, 0, nullptr},
      {ctEdit, kDoctorGroup, 0, 4, 3, 87, 19, "", kNone, 0x13400001, 0, &MonthScheduleWindow::doctorEdit},
      {ctGroup, kDoctorGroup, 0, 94, 3, 42, 19, "", kNone, 0x1, 0, &MonthScheduleWindow::doctorSpinner},
      {ctGroup, 0, kWeekdayGroup, 4, 32, 444, 25, "", kNone, 0x1, 0, nullptr},
      {ctGroup, 0, 0, kGridX, kGridY, 444, 298, "", kNone, 0x1, 0, &MonthScheduleWindow::monthGrid},
  };
  addFormRows(fields, this, rows, std::size(rows));
  for (int i = 0; i < 7; ++i) {
    // Column 0 is Sunday, so firstWeekday has to count from Sunday as 0. The step of 62 is that of
    // the grid lines: Monday's label starts at 7 + 62 = 69.
    const String name(scheduletext::kSunday + i, 1);
    const Row label{ctStatic, kWeekdayGroup, 0, 7 + 62 * i, 3, 57, 19, name.pText(), kNone, 0x80000000UL, 0, nullptr};
    addFormRows(fields, this, &label, 1);
  }
}

// The form's own rows are the blocked days, which formVue seeks, writes and deletes; appointments
// are read through appointmentView.
void MonthScheduleWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kDoctbloc))); }

void MonthScheduleWindow::indexNumber(int& index) { index = tag::doctbloc::kDay; }

void MonthScheduleWindow::makeLinks(List& links) { columnslots::addBlockLinks(links); }

String MonthScheduleWindow::provider() { return trimmed(shownDoctor.getString(d::kProvider)); }

// Gives the number of empty cells before day 1: a month that starts on a Wednesday gives 3.
int MonthScheduleWindow::firstWeekday() const {
  return firstOfMonth(Date(dateEdit ? dateEdit->getWindowLong() : today.dayNumber)).dayOfWeek();
}

void MonthScheduleWindow::buildMonthCells() {
  // The scan step indexes cells, so it must not run while they are cleared and resized.
  scan.stop();
  cells.clear();
  const Date shown = scheduleDate();
  if (shown.isBlank()) return;
  Date first = firstOfMonth(shown);
  const int days = first.daysInMonth();
  // One entry more than the month has days lets cells[n] be day n: 30 days give 31 entries.
  cells.resize(static_cast<std::size_t>(days) + 1);
  // Set before the return below, so that moving within the month does not rebuild it even when
  // there is no doctor or no hours.
  paintedMonth = shown.dayNumber;
  const String number = provider();
  Record hoursRow = number.length() ? DocumentFrame::get().doctorHoursRecord(number, 0) : Record();
  if (shownDoctor.isBlank() || hoursRow.isBlank()) return;
  const ks::OfficeHours hours = officeHoursOf(hoursRow);
  for (int n = 1; n <= days; ++n) {
    const Date day(first.dayNumber + n - 1);
    cells[static_cast<std::size_t>(n)] = ks::dayCellOf(hours.day[day.dayOfWeek()]);
    cells[static_cast<std::size_t>(n)].needsScan = true;
  }
  // Takes the whole month, so it follows the loop that gives each day its hours.
  ks::setBarUnits(cells);
  String key = number;
  key += first.ansi(0);
  int found = 0;
  const long last = first.dayNumber + days - 1;
  // The seek starts from the doctor's number and the first of the month. It can land on a row of
  // another doctor or month, so a row is checked before use; the first foreign one ends the loop,
  // which relies on the index order of doctor and date.
  for (Record row = formVue.seek(key, found); !row.isBlank(); row = nextRow(formVue, row)) {
    const long when = row.getLong(kBlockDate);
    if (when < first.dayNumber || when > last || trimmed(row.getString(kBlockDoctor)) != number) break;
    cells[static_cast<std::size_t>(when - first.dayNumber + 1)].text = trimmed(row.getString(kBlockText)).pText();
  }
  startAppointmentScan();
}

// The date starts one day before the first and the day at 0, because the step moves both on
// together before it looks at a cell.
void MonthScheduleWindow::startAppointmentScan() {
  const Date shown = scheduleDate();
  scanDate = firstOfMonth(shown).dayNumber - 1;
  scanDay = 0;
  scanCursor = Record();
  scan.start(CallBack(&MonthScheduleWindow::appointmentScanStep, this, evIdle));
}

// A blank cursor means the scan is between days: that call repaints the day just finished, finds
// the next marked one and opens it. Later calls add up to kAppointmentsPerStep rows each until the
// cursor is blank again. A day without appointments leaves it blank at once, so the next call
// moves on.
void MonthScheduleWindow::appointmentScanStep(Event& e) {
  e.handled = 1;
  // Returns with the scan state untouched, so the next idle call goes on from the same place.
  if (scheduleviews::isFrontViewRefreshing(this)) return;
  if (scanCursor.isBlank()) {
    if (scanDay != 0) repaintDay(scanDay, 0);
    const int days = static_cast<int>(cells.size()) - 1;
    do {
      ++scanDay;
      // The range test comes first, so no cell past the end is read. After day 30 of 30 the loop
      // stops at 31 and the scan ends.
      ++scanDate;
    } while (scanDay <= days && !cells[static_cast<std::size_t>(scanDay)].needsScan);
    if (scanDay > days) {
      scan.stop();
      return;
    }
    cells[static_cast<std::size_t>(scanDay)].needsScan = false;
    Record node = dayslots::dayNode(provider(), Date(scanDate));
    appointmentView.setNodeRecord(node);
    scanCursor = appointmentView.goBeg();
    return;
  }
  ks::MonthDayCell& cell = cells[static_cast<std::size_t>(scanDay)];
  for (int n = 0; n < kAppointmentsPerStep && !scanCursor.isBlank(); ++n) {
    const ks::ViewAppointment a = dayslots::viewAppointment(scanCursor);
    ks::applyAppointment(cell, a.start, a.minutes);
    scanCursor = nextRow(appointmentView, scanCursor);
  }
}

// Recounts just the days named, not the month. Blank dates and dates outside the month are passed
// over; with the first on day number 1000, a change on 1004 is entry 5.
void MonthScheduleWindow::appointmentsChanged(Date& first, Date& second) {
  if (cells.size() < 2) return;
  const long start = firstOfMonth(scheduleDate()).dayNumber;
  bool touched = false;
  for (const Date* changed : {&first, &second}) {
    if (changed->isBlank()) continue;
    const long n = changed->dayNumber - start + 1;
    if (n < 1 || n >= static_cast<long>(cells.size())) continue;
    // The scan reads just cells marked needsScan, so the day is counted anew only if clearing
    // leaves that mark set.
    ks::clearBookings(cells[static_cast<std::size_t>(n)]);
    touched = true;
  }
  if (touched) startAppointmentScan();
}

void MonthScheduleWindow::refresh(Event& e) {
  e.handled = 1;
  buildMonthCells();
}

// Doctor and date are compared with the shown ones first, because newDoctor and dateChanged both
// tell the other views. Without the tests, two open views could go on telling each other.
void MonthScheduleWindow::syncSchedule(int reset) {
  Date date;
  Record adopted;
  scheduleviews::adoptedSchedule(kTypeId, reset, date, adopted);
  if (!adopted.isBlank() && !scheduleviews::isSameDoctor(adopted, shownDoctor)) newDoctor(adopted);
  if (!date.isBlank() && date.dayNumber != scheduleDate().dayNumber && dateEdit) dateEdit->setWindowLong(date.dayNumber);
}

// The order matters: provider reads shownDoctor for the cells, and the block caption reads the
// cells.
void MonthScheduleWindow::newDoctor(Record& doctor) {
  shownDoctor = doctor;
  retitle();
  buildMonthCells();
  showBlockCaption();
  if (dialog) dialog->updateWindow(nullptr, 0, 1);
}

void MonthScheduleWindow::retitle() {
  const String name = viewdoctor::shortName(shownDoctor);
  if (doctorEdit) doctorEdit->setWindowText(name.pText());
  if (dialog) dialog->setWindowText(viewdoctor::caption(c::kMonthTitle, name).pText());
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

void MonthScheduleWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != kDoctorPick) return;
  Record picked = viewdoctor::pickedDoctor(chosen);
  newDoctor(picked);
}

void MonthScheduleWindow::doctorChanged() {
  Record loggedOn = DocumentFrame::get().doctorRecord();
  newDoctor(loggedOn);
}

void MonthScheduleWindow::dateChanged(Event& e) {
  e.handled = 0;
  // A blank date leaves the month, the caption and the other views as they were.
  if (scheduleDate().isBlank()) return;
  showMonth();
  showBlockCaption();
  scheduleviews::syncOtherScheduleViews(kTypeId);
}

// Within a month the cells and their counts are kept, and the repaint just moves the red day
// number; another month needs new cells.
void MonthScheduleWindow::showMonth() {
  if (!sameMonth(paintedMonth, scheduleDate().dayNumber)) buildMonthCells();
  repaintForm(1);
}

void MonthScheduleWindow::showBlockCaption() {
  if (!blockButton) return;
  const std::size_t n = static_cast<std::size_t>(dayOfMonth(scheduleDate()));
  // Judged by the cell's text, not the table, so a cell must be updated before this is called.
  const bool blocked = n < cells.size() && !cells[n].text.empty();
  const String caption(blocked ? c::kUnblock : c::kBlock, 1);
  blockButton->setWindowText(caption.pText());
}

void MonthScheduleWindow::stepMonths(int months) {
  const Date shown = scheduleDate();
  if (shown.isBlank() || !dateEdit) return;
  int dd = 0, mm = 0, yy = 0;
  shown.getDayMonthYear(dd, mm, yy);
  // Counts months from year 0 with January as 0, so a year's end needs no special case: January
  // 2024 is 24288, and one step back, 24287, divides into 2023 and 11, December.
  int index = yy * 12 + (mm - 1) + months;
  Date first;
  first.setDayMonthYear(1, index % 12 + 1, index / 12);
  // The day is cut to the length of the new month: January 31, 2024 plus one month becomes
  // February 29.
  Date moved(first.dayNumber + std::min(dd, first.daysInMonth()) - 1);
  dateEdit->setWindowLong(moved.dayNumber);
}

void MonthScheduleWindow::stepDoctor(int direction) {
  viewdoctor::stepDoctor(shownDoctor, direction, [this](Record& next) { newDoctor(next); });
}

void MonthScheduleWindow::toggleDayBlock(Event& e) {
  e.handled = 1;
  const Date shown = scheduleDate();
  const String number = provider();
  // Without a doctor there is nobody whose day to block.
  if (!number.length() || shown.isBlank()) {
    MessageBeep(0);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(dayOfMonth(shown));
  // The table decides whether the day is blocked, not the cell, and the row found is the one to
  // delete.
  Record row = columnslots::blockRow(formVue, number, shown);
  const bool blocked = !row.isBlank();
  Record answers;
  if (blocked) {
    if (Message::make(c::kUnblockQuestion, c::kBlockingTitle, Message::kYes | Message::kNo, Message::kQuestion, 1,
                      answers) == Message::kAnswerYes) {
      if (n < cells.size()) cells[n].text.clear();
      formVue.del(row, 1);
    }
  } else {
    const String dayBlock(c::kDayBlock, 1);
    const String line(c::kBlockTextLine, 1);
    const String title(c::kBlockingTitle, 1);
    if (Message::make(dayBlock.pText(), "", line.pText(), title.pText(),
                      Message::kOk | Message::kCancel | Message::kAnswer | Message::kSecondAnswer, Message::kQuestion,
                      1, answers) == Message::kAnswerOk) {
      // An empty answer would block the day without showing it.
      String text = trimmed(answers.getString(0));
      if (!text.length()) text = dayBlock;
      Record fresh;
      fresh.setString(number, kBlockDoctor);
      fresh.setLong(shown.dayNumber, kBlockDate);
      fresh.setString(text, kBlockText);
      String none;
      VueCode code = vcOk;
      int field = 0;
      formVue.write(fresh, code, field, none, dialog);
      // The cell takes the text only after a successful write, so a refused block is not shown.
      if (code == vcOk && n < cells.size()) cells[n].text = text.pText();
    }
  }
  showBlockCaption();
  // Erases first, since a block text and a bar take each other's place; the scan repaints without
  // erasing.
  repaintDay(static_cast<int>(n), 1);
  notifyBlockChange();
}

// Open views hear of a block as a change of appointments on that day. The second date is blank, so
// their appointmentsChanged must accept a blank one, as this window's does.
void MonthScheduleWindow::notifyBlockChange() {
  Date shown = scheduleDate();
  Date none;
  for (int type : {doc::kMultiDoctorSchedule, doc::kDailyDetail, doc::kDailySummary, doc::kWeekSchedule}) {
    if (FormWindow* view = documentOfType(type)) view->appointmentsChanged(shown, none);
  }
}

// Gives form coordinates. In a month starting on a Wednesday, day 15 has index 14 + 3 = 17, which
// is column 3 of row 2, both counted from 0.
Point MonthScheduleWindow::cellOrigin(int day) const {
  const int index = day - 1 + firstWeekday();
  return Point(kGridX + 4 + kCellWidth * (index % 7), kGridY + 4 + kCellHeight * (index / 7));
}

int MonthScheduleWindow::dayAtPoint(Point p) {
  // Points count from the grid's own corner. The margin is tested before dividing, because -2 / 62
  // is 0 and would pass for the first column.
  if (p.x < 4 || p.y < 4) return 0;
  const int column = (p.x - 4) / kCellWidth;
  const int row = (p.y - 4) / kCellHeight;
  const int days = cells.size() > 1 ? static_cast<int>(cells.size()) - 1 : scheduleDate().daysInMonth();
  // Callers take 0 to mean that the point is on no day.
  return ks::dayInCell(firstWeekday(), days, row, column);
}

void MonthScheduleWindow::gridClicked(Event& e) {
  e.handled = 1;
  const int day = dayAtPoint(e.point());
  if (!day || !dateEdit) return;
  dateEdit->setWindowLong(firstOfMonth(scheduleDate()).dayNumber + day - 1);
}

void MonthScheduleWindow::gridDoubleClicked(Event& e) {
  e.handled = 1;
  const int day = dayAtPoint(e.point());
  if (!day || !dateEdit) return;
  // The date is set before the summary opens, so the new view can take over the clicked day.
  dateEdit->setWindowLong(firstOfMonth(scheduleDate()).dayNumber + day - 1);
  Record blank;
  DocumentFrame::get().openDocument(doc::kDailySummary, blank, 0);
}

void MonthScheduleWindow::repaintDay(int day, int erase) {
  if (!dialog || day < 1) return;
  const Point at = cellOrigin(day);
  Rect cell(at.x, at.y, kCellWidth, kCellHeight);
  // paintHeader reads this mark, so the painting has to happen inside updateWindow. It goes back
  // to 0 afterwards, or later paints would draw one day instead of the month.
  paintOneDay = day;
  dialog->updateWindow(&cell, 1, erase);
  paintOneDay = 0;
}

void MonthScheduleWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const Date shown = scheduleDate();
  if (shown.isBlank()) return;
  if (paintOneDay) {
    drawDay(paintOneDay);
    return;
  }
  int dd = 0, mm = 0, yy = 0;
  shown.getDayMonthYear(dd, mm, yy);
  String text(frameworktext::kJanuary + mm - 1, 0);
  text += String((" " + std::to_string(dd) + ", " + std::to_string(yy)).c_str());
  text.pad(kDateTextWidth);
  dialog->textColor(kBlack);
  Point at(189, 10);
  dialog->textOut(at, text.pText());
  drawGridLines();
  const int days = shown.daysInMonth();
  for (int n = 1; n <= days; ++n) drawDay(n);
  paintedMonth = shown.dayNumber;
}

// Each cell gets a white line inside its top and left edges and a grey one inside its bottom and
// right. In the first row black is at 4, white at 5, grey at 51 and the next black at 52. Six rows
// of 48 end at 292 and seven columns of 62 at 438, so kCellWidth and kCellHeight must agree with
// these steps.
void MonthScheduleWindow::drawGridLines() {
  const int x0 = kGridX, y0 = kGridY;
  for (int k = 0; k < 6; ++k) drawLine(dialog, kWhite, x0 + 4, y0 + 5 + 48 * k, x0 + 438, y0 + 5 + 48 * k);
  for (int k = 0; k < 7; ++k) drawLine(dialog, kWhite, x0 + 5 + 62 * k, y0 + 4, x0 + 5 + 62 * k, y0 + 292);
  for (int k = 0; k < 6; ++k) drawLine(dialog, kGrey, x0 + 4, y0 + 51 + 48 * k, x0 + 438, y0 + 51 + 48 * k);
  for (int k = 0; k < 7; ++k) drawLine(dialog, kGrey, x0 + 65 + 62 * k, y0 + 4, x0 + 65 + 62 * k, y0 + 292);
  for (int k = 0; k < 7; ++k) drawLine(dialog, kBlack, x0 + 4, y0 + 4 + 48 * k, x0 + 438, y0 + 4 + 48 * k);
  for (int k = 0; k < 8; ++k) drawLine(dialog, kBlack, x0 + 4 + 62 * k, y0 + 4, x0 + 4 + 62 * k, y0 + 292);
}

void MonthScheduleWindow::drawDay(int day) {
  const Point at = cellOrigin(day);
  const int x = at.x, y = at.y;
  const Date shown = scheduleDate();
  const long date = firstOfMonth(shown).dayNumber + day - 1;
  const int column = (day - 1 + firstWeekday()) % 7;
  // Later choices win: the shown day is red even when it is today, and today is green even on a
  // weekend.
  long colour = column == 0 || column == 6 ? kYellow : kBlue;
  if (date == today.dayNumber) colour = kGreen;
  if (date == shown.dayNumber) colour = kRed;
  dialog->textColor(colour);
  dialog->font(4, 8, 1, 0, 0, 0, nullptr);
  // A single digit moves 6 pixels right to line up with the last digit of longer numbers.
  Point number(x + 45 + (day < 10 ? 6 : 0), y + 2);
  dialog->textOut(number, std::to_string(day).c_str());
  dialog->font(4, 8, 0, 0, 0, 0, nullptr);
  // Until the cells are built, the day shows just its number.
  if (static_cast<std::size_t>(day) >= cells.size()) return;
  const ks::MonthDayCell& cell = cells[static_cast<std::size_t>(day)];
  const int u = cell.units;
  const int n = cell.slotCount();
  if (u != 0 && cell.text.empty()) {
    // Centres the frame by its units: 40 units start at the top, 24 units 8 pixels lower. The
    // bar's y0 uses the same shift.
    const int top = y + 1 + (40 - u) / 2;
    const int left = x + 6;
    const int right = left + 35, bottom = top + u + 6;
    drawLine(dialog, kWhite, left, top, right, top);
    drawLine(dialog, kWhite, left, top, left, bottom);
    drawLine(dialog, kGrey, left, bottom, right + 1, bottom);
    drawLine(dialog, kGrey, right, top, right, bottom);
    drawLine(dialog, kGrey, left + 3, top + 3, right - 3, top + 3);
    drawLine(dialog, kGrey, left + 3, top + 3, left + 3, bottom - 3);
    drawLine(dialog, kWhite, left + 3, bottom - 3, right - 2, bottom - 3);
    drawLine(dialog, kWhite, right - 3, top + 3, right - 3, bottom - 3);
    const int y0 = y + 5 + (40 - u) / 2;
    const int x0 = x + 10;
    const ks::BarLayout bar = ks::barLayout(u, n);
    const int step = ks::kBarWidth / bar.columns;
    for (int k = 0; k < bar.positions; ++k) {
      // Positions run down a column of u and then go on to the right: with u = 20, position 45 is
      // in column 2, row 5.
      const int barColumn = k / u;
      const int offset = barColumn * step;
      // The last column takes the pixels left over by the division: a width of 32 in 3 columns
      // would give 10, 10 and 12.
      const int width = barColumn == bar.columns - 1 ? ks::kBarWidth - offset : step;
      const long shade = shadeColour(ks::shadeOf(cell, k));
      for (int line = 0; line < bar.perSlot; ++line) {
        const int ly = y0 + (k % u) * bar.perSlot + line;
        drawLine(dialog, shade, x0 + offset, ly, x0 + offset + width, ly);
      }
    }
  }
  dialog->textColor(kBlack);
  Point count(x + 46 + (cell.count < 10 ? 6 : 0), y + 33);
  // A count of 0 is drawn as blanks to cover an earlier number, since the scan repaints without
  // erasing.
  dialog->textOut(count, cell.count ? std::to_string(cell.count).c_str() : "   ");
  if (!cell.text.empty()) {
    Point text(x + 8, y + 17);
    dialog->textOut(text, cell.text.c_str());
  }
}
