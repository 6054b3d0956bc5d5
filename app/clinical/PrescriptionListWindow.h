#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Prescription List": under the patient's form, the patient's
// prescriptions, newest first, with their drug's trade name. A double click
// opens the row's prescription walking the patient's; Add starts a new one.
class PrescriptionListWindow : public PatientSubList {
 public:
  static constexpr int kTypeId = 1032;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDrugKey = 3,
    kDate = 5,
    kQuantity = 7,
    kSig = 8,
    kTrade = 9,
  };

  PrescriptionListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int docuNumber() override { return 40500; }
  int screenSaveNumber() override { return 110; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
};
