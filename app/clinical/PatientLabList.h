#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Lab List": under the patient's form, every laboratory
// requisition and report of the patient (their cross-reference rows),
// newest first, with type, status, an unreviewed report's "U" mark, number
// and doctor. A double click opens the requisition or the report among the
// patient's; Add starts a new requisition.
class PatientLabList : public PatientSubList {
 public:
  static constexpr int kTypeId = 1025;
  static constexpr int kDocuNumber = 40300;
  static constexpr int kScreenSave = 85;

  // The grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDoctorKey = 2,
    kItemKey = 3,
    kDate = 4,
    kIsReport = 5,
    kNumber = 6,
    kState = 7,
    kReadState = 8,
    kDoctorSurname = 9,
    kTypeText = 10,
    kStatusText = 11,
    kMark = 12,
  };

  PatientLabList(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  int screenSaveNumber() override { return kScreenSave; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // Fills a row's type, status and mark as the grid shows the row.
  void labListLineText(Event& e);
};
