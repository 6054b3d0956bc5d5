#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Schedule List": under the patient's form, every appointment of
// the patient, newest first, with its time, length, reason, status letter
// and doctor. A double click opens the row's appointment walking the
// patient's appointments; Add books a new one for the patient.
class ScheduleListWindow : public PatientSubList {
 public:
  static constexpr int kTypeId = 1036;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDoctorKey = 2,
    kDate = 3,
    kStart = 4,
    kMinutes = 5,
    kReason = 6,
    // To Confirm, Confirmed, Arrived, Completed, No Show, Reschedule and
    // Canceled, in the order that decides the status letter.
    kFirstState = 7,
    kStatusLetter = 14,
    kDoctorSurname = 15,
    kDoctorFirstName = 16,
    kDoctorAlias = 17,
  };
  static constexpr int kStates = 7;

  ScheduleListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 40700; }
  int screenSaveNumber() override { return 240; }
  List reportRecords() override;
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
  void fillStatusLetter(Event& e);
};
