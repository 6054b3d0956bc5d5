#pragma once

#include "app/patients/PatientSubList.h"

// "Patient Drug Usage List": under the patient's form, one row per drug
// the patient has been prescribed, with the expiry of the last
// prescription of it. A double click shows the drug's prescriptions.
class DrugUsageListWindow : public PatientSubList {
 public:
  static constexpr int kTypeId = 1034;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDrugKey = 2,
    kExpiry = 3,
    kTrade = 4,
  };

  DrugUsageListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int screenSaveNumber() override { return 115; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
};
