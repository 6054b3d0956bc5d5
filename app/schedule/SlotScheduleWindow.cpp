/*
 * Gathers a grid of slots by columns in small idle steps, so that the program stays responsive,
 * and publishes it in one go. startScan resets the state; each scanStep then either lays out the
 * rows, moves to the next used column, or places a few appointments of the current one. column and
 * cursor carry the position between steps, and a blank cursor means the column is done. The
 * derived view supplies the rows' hours, each column's node and the idle callback.
 */
#include "app/schedule/SlotScheduleWindow.h"

#include <vector>

#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/ViewDoctor.h"
#include "app/schedule/ViewRows.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

namespace {

constexpr int kLeastHeight = 343;

using viewrows::nextRow;

}  // namespace

SlotScheduleWindow::SlotScheduleWindow(int titleId, int sideBarItem, Record& initial, int hidden, int firstText,
                                       int columns)
    : ScheduleViewWindow(Rect(0, 0, 458, 343), titleId, sideBarItem, initial, hidden),
      rows(columnslots::makeColumnRows()),
      layout{kFirstKey, firstText, columns},
      column(columns + 1) {
  columnslots::openBlockView(blockView);
  columnslots::openDisplayView(displayView, layout);
}

SlotScheduleWindow::~SlotScheduleWindow() { scan.stop(); }

Rect SlotScheduleWindow::gridInsets() { return Rect(-3, 32, 5, 35); }

void SlotScheduleWindow::gridTableList(List& tables) { viewdoctor::addAppointmentTables(tables); }

void SlotScheduleWindow::gridIndexNumber(int& index) { index = tag::schedule::kDay; }

void SlotScheduleWindow::makeGridLinks(List& links) { dayslots::addDayLinks(links); }

int SlotScheduleWindow::isColumnUsed(int) { return 1; }

void SlotScheduleWindow::scanStarting() {}

void SlotScheduleWindow::attachGrid(const CallBack& clicked) {
  if (!gridTable) return;
  gridTable->setVue(displayView);
  gridTable->insertCallBack(clicked);
}

void SlotScheduleWindow::fillClient() { viewdoctor::fillClient(dialog, kLeastHeight); }

void SlotScheduleWindow::startScan(int inPlace, const CallBack& step) {
  keepInPlace = inPlace;
  // One past the count marks rows not yet built: with seven columns, 8 means build first, 0 to 6
  // are columns being gathered, and 7 means none is left.
  column = layout.columns + 1;
  cursor = Record();
  // Runs before the first step, so a view can fix the date its whole scan works on.
  scanStarting();
  scan.start(step);
}

void SlotScheduleWindow::scanStep(Event& e) {
  e.handled = 1;
  // Leaves the scan running with its position untouched; a later idle step tries again.
  if (scheduleviews::isFrontViewRefreshing(this)) return;
  if (cursor.isBlank()) {
    if (column > layout.columns) {
      buildRows();
      column = 0;
    } else if (column < layout.columns - 1) {
      ++column;
    } else {
      // Stopped before publishing, so refreshPending already answers 0 while the grid is updated.
      scan.stop();
      publish();
      return;
    }
    startColumn();
    return;
  }
  for (int n = 0; n < kAppointmentsPerStep && !cursor.isBlank(); ++n) {
    rows.place(column, viewdoctor::cellAppointment(cursor));
    // Turns blank after the column's last appointment, which makes the next step move on.
    cursor = nextRow(gridVue, cursor);
  }
}

void SlotScheduleWindow::startColumn() {
  while (column < layout.columns && !isColumnUsed(column)) ++column;
  // The unused columns ran to the end; cursor stays blank and the next step publishes.
  if (column >= layout.columns) return;
  Record node = columnNode(column);
  gridVue.setNodeRecord(node);
  cursor = gridVue.goBeg();
}

void SlotScheduleWindow::publish() {
  std::vector<Record> records = columnslots::rowRecords(rows, layout);
  dayslots::publishSlotRows(keepInPlace, displayView, records);
  viewdoctor::showPublished(gridTable, displayView, keepInPlace);
}

void SlotScheduleWindow::refresh(Event& e) {
  e.handled = 1;
  rescan(1);
}

void SlotScheduleWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  const int at = chosenColumn();
  // Each column has one key field from kFirstKey on, so column 3 reads field 9.
  columnslots::openFromSlot(row.getString(kFirstKey + at), row.getString(kTime));
}
