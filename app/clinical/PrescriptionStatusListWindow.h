#pragma once

#include "app/documents/DataDocument.h"

// "Completed Prescriptions" .. "Archived Prescriptions": the logged-on
// doctor's prescriptions of one status (the state, 0-4 for C, I, P, T, A),
// newest first, with their patients and drugs. A double click opens the
// row's prescription walking the doctor's of the same status.
class PrescriptionStatusListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1047;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDoctorKey = 2,
    kDrugKey = 3,
    kStatus = 4,
    kDate = 5,
    kNumber = 6,
    kQuantity = 7,
    kTrade = 9,
    kSurname = 10,
    kFirstName = 11,
  };

  PrescriptionStatusListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int docuNumber() override { return 20500; }
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void setState(int state) override;
  int screenSaveNumber() override { return 160; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override { return Rect(-3, 3, 5, 6); }
  int gridLockedColumns() override { return 2; }
  long buttonSet() override { return static_cast<long>(0x5007A000UL); }
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The status letter of the state shown.
  String stateLetter() const;

  int state = 0;

 private:
  void reselect();
};
