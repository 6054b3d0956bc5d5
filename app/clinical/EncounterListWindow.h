#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Encounter Record List": under the patient's form, the patient's
// encounters, newest first, with their doctor. A double click opens the
// row's encounter walking the patient's encounters; Add starts a new one.
class EncounterListWindow : public PatientSubList {
 public:
  static constexpr int kTypeId = 1039;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDoctorKey = 2,
    kDate = 4,
    kVisitNo = 5,
    kDoctorSurname = 8,
    kDoctorAlias = 9,
  };

  EncounterListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 40600; }
  int screenSaveNumber() override { return 125; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
};
