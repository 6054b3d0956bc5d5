#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Services List": under the patient's form, every service item
// billed for the patient on show, newest first, with its claim's number and
// status and the claim's doctor. A double click opens the row's claim; Add
// starts a new claim for the patient.
class ServiceListWindow : public PatientSubList {
 public:
  static constexpr int kTypeId = 1024;

  // Fields of the grid's record.
  enum GridField : int {
    kItemKey = 0,
    kPatientKey = 1,
    kClaimKey = 2,
    kServiceDate = 3,
    kFeeCode = 4,
    kSuffix = 5,
    kDiagCode = 6,
    kClaimNumber = 7,
    kClaimStatus = 8,
    kDoctorKey = 9,
    kDoctorSurname = 10,
    kDoctorFirstName = 11,
    kDoctorAlias = 12,
  };

  ServiceListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 40200; }
  int screenSaveNumber() override { return 70; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  int gridLockedColumns() override { return 2; }
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
};
