#pragma once

#include "app/documents/DataDocument.h"
#include "app/schedule/HeldSpinner.h"
#include "app/schedule/IdleStep.h"
#include "app/schedule/rules/ColumnRows.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// "Schedule Weekly": one doctor's week, Sunday to Saturday, as one grid row
// per slot of the day and one column per weekday. A cell shows the
// appointments in the slot (minutes and initials), "Blocked" for one
// without a patient, the block text of a blocked day in the office hours,
// and dots outside that weekday's hours. Spinners step the week and the
// doctor; a click on a column picks its day; a double click books or opens
// the slot's appointment. The week is gathered at idle time, five
// appointments a step.
class WeekScheduleWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1054;
  static constexpr int kAppointmentsPerStep = 5;
  // The week row's fields.
  static constexpr int kShown = 3;
  static constexpr int kTime = 4;
  static constexpr int kFirstKey = 6;
  static constexpr int kFirstText = 13;
  // Before the first day is placed.
  static constexpr int kBuildRows = 8;

  WeekScheduleWindow(Record& initial, int hidden);
  ~WeekScheduleWindow() override;

  int isA(ClassType typeId) override;
  void syncSchedule(int reset) override;
  Date scheduleDate() override;
  Record scheduleDoctor() override { return shownDoctor; }
  int refreshPending() override { return scan.isRunning() ? 1 : 0; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void appointmentsChanged(Date& first, Date& second) override;
  void doctorChanged() override;
  int screenSaveNumber() override { return 315; }
  void onActivate(Event& e) override;
  void add(Event& e) override;
  void refresh(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  void startWeekScan();
  void weekScanStep(Event& e);
  void dateChanged(Event& e);
  void gridClicked(Event& e);
  // The Sunday of the shown date's week.
  long sunday();

  Vue displayView;
  Record shownDoctor;
  Window* dateEdit = nullptr;
  Window* weekSpinner = nullptr;
  Window* doctorEdit = nullptr;
  Window* doctorSpinner = nullptr;

 private:
  void buildWeekRows();
  void publish();
  void retitle();
  void newDoctor(Record& d);
  void stepDoctor(int direction);
  String provider();

  kvo::schedule::ColumnRows rows;
  long scanDate = Date::kBlank;
  long scanWeek = Date::kBlank;
  int scanDayIndex = kBuildRows;
  int keepRows = 0;
  Record scanCursor;
  IdleStep scan;
  HeldSpinner weekSpin;
  HeldSpinner doctorSpin;
  Vue blockView;
};
