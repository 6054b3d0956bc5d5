#pragma once

#include <cstdint>
#include <vector>

#include "app/schedule/DailyScheduleWindow.h"
#include "app/schedule/IdleStep.h"
#include "app/schedule/rules/DayRows.h"
#include "framework/data/Vue.h"

// "Daily Schedule List (Summary)": one doctor's day as one row per slot of
// the office hours (and a row for every appointment outside them), each
// with the number of appointments, the minutes booked and those beyond the
// slot, and up to six appointments side by side; above the grid the day's
// appointments, booked and over-booked minutes. The rows are built at idle
// time, five appointments a step. A double click books an appointment at
// the row's time or opens the one in the cell. Print copies the rows into
// the report scratch table for the daily schedule report.
class DailyScheduleSummaryWindow : public DailyScheduleWindow {
 public:
  static constexpr int kTypeId = 1049;
  static constexpr int kAppointmentsPerStep = 5;
  static constexpr int kLockedColumns = 5;
  static constexpr int kDocuNumber = 20700;
  static constexpr int kRunCounter = 7;

  DailyScheduleSummaryWindow(Record& initial, int hidden);
  ~DailyScheduleSummaryWindow() override;

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  int screenSaveNumber() override { return 225; }
  List reportRecords() override;
  int refreshPending() override { return pendingRefresh.isRunning() ? 1 : 0; }
  void appointmentsChanged(Date& first, Date& second) override;
  void refresh(Event& e) override;
  void initRecord(Event& e) override;
  void gridDoubleClick(Event& e) override;
  int gridLockedColumns() override { return kLockedColumns; }
  void makeFields(Array& fields) override;
  void makeGridFields(Array& fields) override;

  // The rows of the print request (one per shown row) under the run number.
  void writeReportRows(String& runNumber);
  // Restarts the pass that builds the day's rows.
  void queueRefresh();
  void refreshStep(Event& e);
  void gridButtonDown(Event& e);
  // The shown rows, as the grid shows them.
  Vue displayView;
  // The counters of the last pass.
  kvo::schedule::DayCounts counts;
  Window* appointmentsEdit = nullptr;
  Window* bookedEdit = nullptr;
  Window* overbookedEdit = nullptr;

 protected:
  void showDay() override;

 private:
  void buildDayRows();
  void placeAppointment();
  void finishPass();
  void showBlockedCaption();

  kvo::schedule::DayRowBuilder builder;
  Vue blockView;
  Record cursor;
  String blockText;
  std::int16_t patientGroup = 0;
  std::int16_t updateInPlace = 0;
  IdleStep pendingRefresh;
};
