#pragma once

#include <vector>

#include "app/schedule/HeldSpinner.h"
#include "app/schedule/IdleStep.h"
#include "app/schedule/ScheduleViewWindow.h"
#include "app/schedule/rules/MonthCells.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// "Schedule Monthly": one doctor's month as a calendar of six weeks, each
// day with a bar of its office-hour slots shaded by the appointments that
// touch them and the day's number of appointments, or the block text of a
// blocked day. Spinners step the month, the year and the doctor; a click
// picks the day, a double click opens the daily summary; "Blk." blocks the
// picked day (a DOCTBLOC row) and "Unblk." lifts the block. The days'
// appointments are gathered at idle time, five a step.
class MonthScheduleWindow : public ScheduleViewWindow {
 public:
  static constexpr int kTypeId = 1050;
  static constexpr int kAppointmentsPerStep = 5;
  // The blocking row's fields (columnslots::block).
  static constexpr int kBlockDoctor = 1;
  static constexpr int kBlockDate = 2;
  static constexpr int kBlockText = 4;
  // A cell of the calendar and the calendar's place on the form.
  static constexpr int kCellWidth = 62;
  static constexpr int kCellHeight = 48;
  static constexpr int kGridX = 4;
  static constexpr int kGridY = 60;

  MonthScheduleWindow(Record& initial, int hidden);
  ~MonthScheduleWindow() override;

  int isA(ClassType typeId) override;
  void syncSchedule(int reset) override;
  Record scheduleDoctor() override { return shownDoctor; }
  int refreshPending() override { return scan.isRunning() ? 1 : 0; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void appointmentsChanged(Date& first, Date& second) override;
  void doctorChanged() override;
  int screenSaveNumber() override { return 310; }
  void refresh(Event& e) override;
  void paintHeader(Event& e) override;
  void makeFields(Array& fields) override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;

  void buildMonthCells();
  void toggleDayBlock(Event& e);
  void dateChanged(Event& e);
  void gridClicked(Event& e);
  void gridDoubleClicked(Event& e);
  void appointmentScanStep(Event& e);
  // The day of the month under a point of the calendar; 0 outside it.
  int dayAtPoint(Point p);

  // Index 1 .. days of the month.
  std::vector<kvo::schedule::MonthDayCell> cells;
  Record shownDoctor;
  Window* blockButton = nullptr;
  Window* doctorEdit = nullptr;
  Window* monthSpinner = nullptr;
  Window* yearSpinner = nullptr;
  Window* doctorSpinner = nullptr;
  Window* monthGrid = nullptr;

 private:
  void retitle();
  void newDoctor(Record& d);
  void showMonth();
  void startAppointmentScan();
  void repaintDay(int day, int erase);
  void showBlockCaption();
  void notifyBlockChange();
  void stepMonths(int months);
  void stepDoctor(int direction);
  void drawGridLines();
  void drawDay(int day);
  Point cellOrigin(int day) const;
  String provider();
  int firstWeekday() const;

  Date today;
  long paintedMonth = Date::kBlank;
  long scanDate = Date::kBlank;
  int scanDay = 0;
  int paintOneDay = 0;
  Record scanCursor;
  IdleStep scan;
  HeldSpinner monthSpin;
  HeldSpinner yearSpin;
  HeldSpinner doctorSpin;
  Vue appointmentView;
};
