#pragma once

#include "app/schedule/ColumnSlotRows.h"
#include "app/schedule/IdleStep.h"
#include "app/schedule/ScheduleViewWindow.h"
#include "app/schedule/rules/ColumnRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// A schedule view whose grid has a row per slot of the day and a column per
// day or per doctor, each cell the appointments of its slot: the weekly and
// the multi-doctor views. The rows are gathered at idle time, column after
// column, a few appointments a step, and then published into the display
// view the grid shows; a double click books or opens the slot's
// appointment in the view's chosen column.
class SlotScheduleWindow : public ScheduleViewWindow {
 public:
  static constexpr int kAppointmentsPerStep = 5;
  // The row's fields.
  static constexpr int kShown = 3;
  static constexpr int kTime = 4;
  static constexpr int kFirstKey = 6;

  SlotScheduleWindow(int titleId, int sideBarItem, Record& initial, int hidden, int firstText, int columns);
  ~SlotScheduleWindow() override;

  int refreshPending() override { return scan.isRunning() ? 1 : 0; }
  void refresh(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridLinks(List& links) override;

  Vue displayView;

 protected:
  // The grid shows the display; clicked hears its button presses.
  void attachGrid(const CallBack& clicked);
  // The window as large as the MDI client allows.
  void fillClient();
  // Gathers the rows anew; inPlace 1 keeps the grid where it is and
  // re-reads the rows it shows, 0 shows them from the top. step is the
  // view's idle step, which hands each call to scanStep.
  void startScan(int inPlace, const CallBack& step);
  void scanStep(Event& e);
  // Gathers the rows anew through the view's own idle step.
  virtual void rescan(int inPlace) = 0;
  // Before the first column: the rows laid out for the columns' hours and
  // blocked days.
  virtual void buildRows() = 0;
  // The node of a column's appointments in the grid's view.
  virtual Record columnNode(int column) = 0;
  // 0 for a column that has nothing to gather.
  virtual int isColumnUsed(int column);
  // The column whose slot a double click opens.
  virtual int chosenColumn() = 0;
  // Called as the rows start to be gathered again.
  virtual void scanStarting();

  kvo::schedule::ColumnRows rows;
  Vue blockView;

 private:
  void startColumn();
  void publish();

  columnslots::Layout layout;
  int keepInPlace = 0;
  int column = 0;
  Record cursor;
  IdleStep scan;
};
