#pragma once

#include "app/schedule/DailyScheduleWindow.h"

// "Daily Schedule List (Detailed)": the appointments of one doctor's day,
// one row each in start order, with the patient's name, the length, the
// reason and the status letter. A double click opens the appointment.
class DailyScheduleDetailWindow : public DailyScheduleWindow {
 public:
  static constexpr int kTypeId = 1052;
  static constexpr int kWidth = 458;
  static constexpr int kWidthWithEditButtons = 522;

  DailyScheduleDetailWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int screenSaveNumber() override { return 220; }
  void gridDoubleClick(Event& e) override;
  void makeFields(Array& fields) override;
  void makeGridFields(Array& fields) override;
  void fillStatusLetter(Event& e);

 protected:
  void showDay() override;
};
