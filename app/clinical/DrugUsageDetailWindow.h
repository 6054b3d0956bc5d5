#pragma once

#include "app/patients/PatientDoc.h"

// "Patient Drug Usage Detail": the patient's drugs (RXHISTOR rows) one at a
// time under the patient header, each with its last expiry and, in the
// grid, its prescriptions newest first. Nothing here is ever saved.
class DrugUsageDetailWindow : public PatientDoc {
 public:
  static constexpr int kTypeId = 1031;

  // Fields of the form's record beyond the patient header.
  enum FormField : int {
    kKey = 0,
    kPatient = 28,
    kDrug = 29,
    kExpiry = 30,
    kTrade = 31,
  };
  // Fields of the grid's record (the prescription document's numbering).
  enum GridField : int {
    kRxKey = 0,
    kRxPatient = 28,
    kRxDrug = 30,
    kRxDate = 32,
    kRxExpiry = 33,
    kRxQuantity = 36,
    kRxDose = 37,
    kRxDuration = 38,
    kRxRepeats = 39,
    kRxSig = 40,
  };

  DrugUsageDetailWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  void nodeRecord(Record& node, int& fragment) override;
  int screenSaveNumber() override { return 105; }
  void beforeShowRecord(Event& e) override;
  void okSave(Event& e) override { e.handled = 0; }
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override { return Rect(-4, 102, 6, 104); }
  long buttonSet() override { return static_cast<long>(0x4007A000UL); }
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

 private:
  void pointGridAt(const String& patient, const String& drug);
};
