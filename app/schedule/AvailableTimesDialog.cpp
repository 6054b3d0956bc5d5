/*
 * Lists the free slots of one day for the calling form's doctor and an asked length. The
 * constructor takes doctor, date and minutes from the caller; a change of date or minutes then
 * points the book at the day and restarts the idle-time read. Each idle call reads a few
 * appointments, and when none are left the slots are worked out, written to a buffered view and
 * shown in the table. OK is refused while reading goes on, and cancelling, closing or destroying
 * the dialog stops the read.
 */
#include "app/schedule/AvailableTimesDialog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/documents/DataDocument.h"
#include "app/documents/FrameHelpers.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/ScheduleTexts.h"
#include "framework/core/Attr.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Calendar.h"
#include "framework/ui/Edit.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/Field.h"
#include "framework/ui/Group.h"
#include "framework/ui/Static.h"
#include "framework/ui/Table.h"

namespace {

namespace ks = kvo::schedule;

constexpr int kLeft = 220;
constexpr int kTop = 150;
constexpr int kHeight = 366;
constexpr int kTableTop = 32;
// With a window height of 366 the table is 235 high and ends at 267, just above the date and
// minutes group at 270.
constexpr int kTableShorter = 131;
constexpr int kGroupTop = 270;
constexpr int kButtonsAboveBottom = 62;
constexpr int kButtonHeight = 30;
constexpr int kMiddleButton = 65;
constexpr unsigned long kTextCell = Field::kindTextAlt;
constexpr unsigned long kTimeCell = Field::kindTime;

// The control that shows a record field of a document's form.
Window* controlOf(DataDocument* doc, int recordField) {
  if (!doc) return nullptr;
  for (int i = 0; i < doc->fields.used(); ++i) {
    auto* f = static_cast<Field*>(doc->fields.pObjectAt(i));
    if (!f || !f->pWin || f->fieldIndex != recordField) continue;
    const unsigned long kind = f->kind();
    // Fields without a real control are passed over, and so is a grid, whose field index could
    // equal the one looked for.
    if (kind == Field::kindNone || kind == 0 || kind == Field::kindGrid) continue;
    return f->pWin;
  }
  return nullptr;
}

// Zero becomes an empty text, so a slot with nothing booked shows blank cells.
String numberText(long n) { return n ? String(std::to_string(n).c_str()) : String(); }

void addColumn(Array& columns, int label, int field, int width, unsigned long kind) {
  Attr attr(nullptr, Rect(0, 0, static_cast<std::int16_t>(width), 0), String(label, 1));
  CallBack none;
  columns.insert(new Field(attr, none, static_cast<long>(kind), field, ClassType(0), 0));
}

Attr placed(Window* parent, int x, int y, int width, int height, const String& text = String(), long style = 0) {
  return Attr(parent, Rect(x, y, width, height), text, 0, style);
}

// The list's place, height and buttons (no Add), for its construction.
Attr& pickerAttr() {
  // The base constructor takes its attributes by reference before this dialog has members of its
  // own, so they live in a static that is set afresh for each dialog.
  static Attr attr;
  attr = Attr(nullptr, Rect(kLeft, kTop, 0, kHeight), String(), 0,
              static_cast<long>(LookUp::kNoAdd | LookUp::kNoPosition));
  return attr;
}

CallBack& noCallBack() {
  static CallBack none;
  return none;
}

}  // namespace

AvailableTimesDialog::AvailableTimesDialog(FormWindow* caller) : LookUp(pickerAttr(), noCallBack()) {
  // The view is given no database: its rows exist only in the buffer and are never committed.
  offered.body()->isBuffered = 1;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
  // Covers the four neighbouring slot fields 4 to 7. Date and minutes are not part of the view; ok
  // adds them to the answer.
  for (int f = slotrow::kStart; f <= slotrow::kBeyond; ++f) links.insert(new Link(f, Link::linkCharacter, 0, 0, 0));
  offered.setLinks(links);
  setVue(offered);
  addColumn(columns, scheduletext::kAt, slotrow::kStart, 63, kTimeCell);
  addColumn(columns, scheduletext::kCount, slotrow::kTouching, 35, kTextCell);
  addColumn(columns, scheduletext::kMinutes, slotrow::kBooked, 35, kTextCell);
  addColumn(columns, scheduletext::kOverbooked, slotrow::kBeyond, 35, kTextCell);
  makeFields(columns);
  makeControls();
  // Comes last because it measures the finished table and moves the groups made just before.
  placeControls();

  Date date;
  date.today();
  String minutes;
  if (caller) {
    Record callerRecord = caller->getRecord();
    doctor = callerRecord.getString(appointment::kProvider);
    const Date asked = caller->scheduleDate();
    if (!asked.isBlank()) date = asked;
    Window* callerMinutes = controlOf(dynamic_cast<DataDocument*>(caller), appointment::kMinutes);
    // The text in the caller's control is preferred, since it may hold minutes typed but not yet
    // in the record.
    minutes = callerMinutes ? callerMinutes->getWindowText() : callerRecord.getString(appointment::kMinutes);
    minutes.trim();
  }
  dateEdit->setWindowLong(date.dayNumber);
  minutesEdit->setWindowText(minutes.pText());
  // Remembered here so that leaving the minutes box unchanged starts no second read.
  requestedMinutes = minutes.value();
  setWindowText(String(scheduletext::kAvailableTimes, 1).pText());
  Event none(0, 0, 0);
  // Called directly to fill the date boxes and start the first read.
  dateChanged(none);
}

// Stops the idle callback first, as it points to this object.
AvailableTimesDialog::~AvailableTimesDialog() { stopBuild(); }

void AvailableTimesDialog::makeControls() {
  CallBack none;
  // The two groups are made with width 0; placeControls widens them to the table.
  Attr header = placed(this, 4, 4, 0, 25);
  Window* headerGroup = new Group(header, none);
  Attr weekday = placed(headerGroup, 4, 3, 40, 19, String(), ES_READONLY);
  weekdayBox = new Edit(weekday, none);
  Attr month = placed(headerGroup, 47, 3, 45, 19, String(), ES_READONLY);
  monthBox = new Edit(month, none);
  Attr day = placed(headerGroup, 95, 3, 28, 19, String(), ES_READONLY);
  dayBox = new Edit(day, none);

  Attr group = placed(this, 4, kGroupTop, 0, 25);
  Window* onFor = new Group(group, none);
  Attr on = placed(onFor, 4, 5, 20, 15, String(scheduletext::kOn, 1));
  new Static(on, none);
  Attr date = placed(onFor, 26, 3, 80, 19);
  dateEdit = new EditDate(date, none);
  dateEdit->insertCallBack(CallBack(&AvailableTimesDialog::dateChanged, this, evEditChange));
  dateEdit->insertCallBack(CallBack(&AvailableTimesDialog::calendar, this, evLButtonDoubleClick));
  dateEdit->insertCallBack(CallBack(&AvailableTimesDialog::calendar, this, evRButtonDown));
  Attr forLabel = placed(onFor, 112, 5, 24, 15, String(scheduletext::kFor, 1));
  new Static(forLabel, none);
  Attr minutes = placed(onFor, 138, 3, 32, 19);
  minutesEdit = new Edit(minutes, none);
  // The length is taken when the box is left, not at each key, so typing 45 does not first build a
  // list for 4.
  minutesEdit->insertCallBack(CallBack(&AvailableTimesDialog::minutesChanged, this, evKillFocus));
  Attr minLabel = placed(onFor, 174, 5, 28, 15, String(scheduletext::kMin, 1));
  new Static(minLabel, none);
  for (Window* w : {dateEdit, minutesEdit}) {
    insertSequence(w);
    setKeyDownCallBack(w);
  }
}

void AvailableTimesDialog::placeControls() {
  if (!pTable) return;
  const int w = pTable->getTableMaxWidth();
  const int h = getWindowRect().height;
  Rect table(4, kTableTop, w, h - kTableShorter);
  pTable->moveWindow(table);
  // The groups are not kept as members, so they are reached as the parents of boxes inside them.
  for (Window* child : {weekdayBox ? weekdayBox->pParent : nullptr, dateEdit ? dateEdit->pParent : nullptr}) {
    if (!child) continue;
    Rect r = child->getWindowRect();
    r.width = static_cast<std::int16_t>(w);
    child->moveWindow(r);
  }
  // The outer buttons shrink on a narrow table, while the middle one stays at 65. For w = 200,
  // outer is 63 and gap is 3, so the buttons start at 4, 70 and 138.
  const int outer = std::min(65, (w - 74) / 2);
  const int gap = std::max(3, (w - 2 * outer - kMiddleButton) / 3);
  int x = 4;
  for (Window* b : {pWinOk, pWinClear, pWinCancel}) {
    if (!b) continue;
    const int width = b == pWinClear ? kMiddleButton : outer;
    Rect place(x, h - kButtonsAboveBottom, width, kButtonHeight);
    b->moveWindow(place);
    x += width + gap;
  }
}

Date AvailableTimesDialog::shownDate() {
  Date d(dateEdit ? dateEdit->getWindowLong() : static_cast<long>(Date::kBlank));
  d.checkRange();
  return d;
}

int AvailableTimesDialog::begModalLookUp(Record& chosen, List& selected, String&) {
  // Cancel is the answer unless something sets another. The record and list of an earlier run are
  // freed and replaced, so no old choice carries over.
  retCode = kAnswerCancel;
  delete pRecord;
  pRecord = new Record;
  delete pList;
  pList = new List(1);
  return begModal(this, chosen, selected);
}

void AvailableTimesDialog::command(Event& e) {
  if (static_cast<int>(e.wParam) == kCommandCalendar) {
    e.handled = 1;
    calendar(e);
    return;
  }
  LookUp::command(e);
}

void AvailableTimesDialog::ok(Event& e) {
  // Until the read ends, the table may still show the slots of an earlier date or length, so
  // nothing can be chosen.
  if (isBuilding()) {
    MessageBeep(0);
    return;
  }
  // Date and minutes are read before the base call and stored after it, so they depend neither on
  // what it does to the boxes nor on what it writes to the record.
  const long day = shownDate().dayNumber;
  String minutes = minutesEdit ? minutesEdit->getWindowText() : String();
  minutes.trim();
  LookUp::ok(e);
  if (!pRecord) return;
  pRecord->setLong(day, slotrow::kDate);
  pRecord->setString(minutes, slotrow::kMinutes);
}

void AvailableTimesDialog::doCancel(Event& e) {
  stopBuild();
  LookUp::doCancel(e);
}

void AvailableTimesDialog::close() {
  stopBuild();
  LookUp::close();
}

void AvailableTimesDialog::dateChanged(Event& e) {
  e.handled = 0;
  const Date date = shownDate();
  // With a blank date the boxes, the list and a running read stay as they are.
  if (date.isBlank()) return;
  int d = 0, m = 0, y = 0;
  date.getDayMonthYear(d, m, y);
  // Texts are found by offset: dayOfWeek counts from Sunday as 0, while months count from 1, so
  // March is kJanuary + 2.
  weekdayBox->setWindowText(String(scheduletext::kSunday + date.dayOfWeek(), 1).pText());
  monthBox->setWindowText(String(frameworktext::kJanuary + m - 1, 0).pText());
  dayBox->setWindowText(std::to_string(d).c_str());
  // Kept for minutesChanged, which builds again for the last date accepted here even if the date
  // box has been blanked since.
  builtDate = date;
  book.setDayNode(doctor, date);
  restartBuild();
}

void AvailableTimesDialog::minutesChanged(Event& e) {
  e.handled = 0;
  const long minutes = minutesEdit->getWindowText().value();
  // Only a new length changes the slots, so an equal one keeps the list as it is.
  if (minutes == requestedMinutes) return;
  requestedMinutes = minutes;
  book.setDayNode(doctor, builtDate);
  restartBuild();
}

void AvailableTimesDialog::calendar(Event& e) {
  e.handled = 1;
  Attr attr(nullptr, Rect(0, 0, 0, 0), String());
  CallBack none;
  auto* picker = new Calendar(attr, none);
  picker->setWindowLong(shownDate().dayNumber);
  WindowGuard guard(picker);
  Record chosen;
  List rows(0);
  String text;
  const int answer = runModalLookUp(this, picker, chosen, rows, text);
  // The picker may already be gone when its modal loop returns, so the guard is asked before it is
  // closed.
  if (guard.alive()) picker->close();
  // The calendar's own modal loop ended; this one goes on.
  *Qel::pWinModal() = this;
  if (answer != Calendar::kChosen) return;
  dateEdit->setWindowLong(chosen.getLong(0));
  dateEdit->setFocus();
  Event changed(0, 0, 0);
  dateChanged(changed);
}

void AvailableTimesDialog::restartBuild() { idleStep.start(CallBack(&AvailableTimesDialog::buildStep, this, evIdle)); }

void AvailableTimesDialog::stopBuild() { idleStep.stop(); }

void AvailableTimesDialog::buildStep(Event& e) {
  e.handled = 1;
  // A nonzero answer means more appointments remain, so the step stays active and the event
  // handled until a later idle call.
  if (book.readAppointments(kAppointmentsPerStep)) return;
  // Stopped before the table is filled, so isBuilding answers 0 and OK works once the slots are
  // shown.
  stopBuild();
  fillTable();
  e.handled = 0;
}

void AvailableTimesDialog::fillTable() {
  const ks::Day& day = book.day();
  const std::vector<ks::SlotRow> rows =
      ks::findFreeSlots(ks::bookedDay(day, std::string()), ks::slotSeconds(day.hours), day.overbook, requestedMinutes);
  // Drops the rows of the previous build; a day without free slots then leaves an empty table.
  offered.zap();
  int n = 0;
  for (const ks::SlotRow& r : rows) {
    char key[16];
    // Zero padding keeps the text keys in slot order: 0000000002 sorts before 0000000010, where
    // plain 10 would come before 2.
    std::snprintf(key, sizeof key, "%010d", ++n);
    Record row;
    row.setString(String(key), 0);
    row.setString(String(ks::textOfTime(r.start).c_str()), slotrow::kStart);
    row.setString(numberText(r.touching), slotrow::kTouching);
    row.setString(numberText(r.booked), slotrow::kBooked);
    row.setString(numberText(r.beyond), slotrow::kBeyond);
    String none;
    offered.write(row, none);
  }
  if (!pTable) return;
  pTable->setVue(offered);
  // A selection made among the old rows means nothing for the new ones, so it is cleared and the
  // table goes back to its first row.
  pTable->clearSelectRecords();
  pTable->doTableMove(Table::kMoveBegin);
  pTable->updateWindow(nullptr, 1, 1);
}
