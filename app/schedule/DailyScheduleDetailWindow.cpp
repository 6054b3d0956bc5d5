/*
 * Shows the day's appointments straight from the grid's own view, without building rows of its
 * own. The base class reacts to a new doctor or date and calls showDay, which points the grid view
 * at that day and returns the grid to its top. The status letter is filled in as rows are shown,
 * and a double click passes the row on to the appointment document.
 */
#include "app/schedule/DailyScheduleDetailWindow.h"

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/FrameOptions.h"
#include "app/documents/GridColumns.h"
#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/SlotRowLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace a = dayappointment;

constexpr int kSideBarItem = 2;
constexpr int kEmptyGroup = 32;
constexpr int kNone = -1;
constexpr int kOpenAppointment = 2;

using Row = FormRow<DailyScheduleDetailWindow>;

}  // namespace

DailyScheduleDetailWindow::DailyScheduleDetailWindow(Record& initial, int hidden)
    : DailyScheduleWindow(kTypeId, programtext::kDailyDetailTitle, kSideBarItem, initial, hidden) {
  // initDocument comes first because the grid is tested and given its callback right after it.
  // finishConstruction comes last and is called here, not in the base constructor, because it can
  // lead to showDay, and a virtual call from the base constructor would not reach this class.
  initDocument(1);
  if (gridTable) gridTable->insertCallBack(CallBack(&DailyScheduleDetailWindow::fillStatusLetter, this, evShowField));
  finishConstruction(frame::showEditButtons ? kWidthWithEditButtons : kWidth);
}

int DailyScheduleDetailWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void DailyScheduleDetailWindow::makeFields(Array& fields) {
  // The date group takes 88 pixels from x 4 and so ends at 92, leaving 3 before the empty group at
  // 95, which ends at 194, 3 short of the header group at 197.
  makeDayFields(fields, 88);
  const Row rows[] = {{ctGroup, 0, kEmptyGroup, 95, 4, 99, 25, "", kNone, 0x1, 0, nullptr}};
  addFormRows(fields, this, rows, std::size(rows));
  addGrid(fields);
}

void DailyScheduleDetailWindow::showDay() {
  Record node;
  int fragment = 0;
  // Called for its side effect of moving the grid view to the doctor and day; the returned node is
  // not used.
  gridNodeRecord(node, fragment);
  if (!gridTable) return;
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
  gridTable->clearSelectRecords();
}

void DailyScheduleDetailWindow::fillStatusLetter(Event& e) {
  auto* row = reinterpret_cast<Record*>(e.lParam);
  if (row) row->setString(dayslots::statusLetter(*row), a::kStatusLetter);
}

void DailyScheduleDetailWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  String key = row.getString(a::kKey);
  key.trim();
  if (!key.length()) return;
  DocumentFrame::get().openDocument(doc::kAppointment, row, kOpenAppointment);
}

void DailyScheduleDetailWindow::makeGridFields(Array& columns) {
  constexpr long kText = Field::kindTextAlt;
  addGridColumns(columns, a::kKey,
                 {
                     {"At", a::kStart, 60, Field::kindTime},
                     {"For", a::kMinutes, 28, kText},
                     {"Re", a::kReason, 163, kText},
                     {"", a::kStatusLetter, 14, Field::kindDisplay},
                     {"Surname", a::kSurname, 92, kText},
                     {"First", a::kFirstName, 74, kText},
                 },
                 false);
}

