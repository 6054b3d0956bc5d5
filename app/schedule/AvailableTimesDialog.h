#pragma once

#include "app/schedule/IdleStep.h"
#include "app/schedule/ScheduleBook.h"
#include "framework/core/Array.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/data/Vue.h"
#include "framework/ui/LookUp.h"

class FormWindow;

// The "Available Times" pick list of an appointment's start time: for the
// caller's doctor, a date and a length, the slots that can still take the
// appointment. The day's appointments are read a few per idle call, so the
// list stays responsive on a busy day; the table is filled once they are
// all read. OK answers the chosen slot row with the date (field 8) and the
// minutes (field 9); the clear button an empty row.
class AvailableTimesDialog : public LookUp {
 public:
  // Appointments read per idle call.
  static constexpr int kAppointmentsPerStep = 5;
  static constexpr int kCommandCalendar = 13;

  explicit AvailableTimesDialog(FormWindow* caller);
  ~AvailableTimesDialog() override;

  int begModalLookUp(Record& chosen, List& selected, String& search) override;
  void command(Event& e) override;
  void ok(Event& e) override;
  void doCancel(Event& e) override;
  void close() override;

  void dateChanged(Event& e);
  void minutesChanged(Event& e);
  void calendar(Event& e);
  void buildStep(Event& e);

  // 1 while the day's appointments are still being read.
  int isBuilding() const { return idleStep.isRunning() ? 1 : 0; }
  Date shownDate();

  Window* dateEdit = nullptr;
  Window* minutesEdit = nullptr;

 private:
  void makeControls();
  void placeControls();
  void restartBuild();
  void stopBuild();
  void fillTable();

  ScheduleBook book;
  Vue offered;
  Array columns{1};
  String doctor;
  long requestedMinutes = 0;
  Date builtDate;
  Window* weekdayBox = nullptr;
  Window* monthBox = nullptr;
  Window* dayBox = nullptr;
  IdleStep idleStep;
};
