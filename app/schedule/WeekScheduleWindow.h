#pragma once

#include "app/schedule/HeldSpinner.h"
#include "app/schedule/SlotScheduleWindow.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"

// "Schedule Weekly": one doctor's week, Sunday to Saturday, as one grid row
// per slot of the day and one column per weekday. A cell shows the
// appointments in the slot (minutes and initials), "Blocked" for one
// without a patient, the block text of a blocked day in the office hours,
// and dots outside that weekday's hours. Spinners step the week and the
// doctor; a click on a column picks its day; a double click books or opens
// the slot's appointment. The week is gathered at idle time, five
// appointments a step.
class WeekScheduleWindow : public SlotScheduleWindow {
 public:
  static constexpr int kTypeId = 1054;
  static constexpr int kFirstText = 13;

  WeekScheduleWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  void syncSchedule(int reset) override;
  Record scheduleDoctor() override { return shownDoctor; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void appointmentsChanged(Date& first, Date& second) override;
  void doctorChanged() override;
  int screenSaveNumber() override { return 315; }
  void paintHeader(Event& e) override;
  void makeFields(Array& fields) override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;
  void makeGridFields(Array& fields) override;

  void dateChanged(Event& e);
  void gridClicked(Event& e);
  // The Sunday of the shown date's week.
  long sunday();

  Record shownDoctor;
  Window* weekSpinner = nullptr;
  Window* doctorEdit = nullptr;
  Window* doctorSpinner = nullptr;

 protected:
  void buildRows() override { buildWeekRows(); }
  void rescan(int inPlace) override { startWeekScan(inPlace); }
  Record columnNode(int column) override;
  int chosenColumn() override;
  void scanStarting() override;

 private:
  void startWeekScan(int inPlace);
  void weekScanStep(Event& e) { scanStep(e); }
  // The week's rows laid out for the doctor's hours and blocked days.
  void buildWeekRows();
  void retitle();
  void newDoctor(Record& d);
  void stepDoctor(int direction);
  String provider();

  long scanDate = Date::kBlank;
  long scanWeek = Date::kBlank;
  HeldSpinner weekSpin;
  HeldSpinner doctorSpin;
};
