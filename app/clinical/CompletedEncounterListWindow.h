#pragma once

#include "app/documents/DataDocument.h"

// "Completed Encounter Records" and "Archived Encounter Records": the
// logged-on doctor's encounters of one state (the side-bar item), newest
// first, with their patients. It follows the doctor who logs on; a double
// click opens the row's encounter walking the doctor's encounters of the
// same state.
class CompletedEncounterListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1063;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kDoctorKey = 2,
    kState = 3,
    kDate = 4,
    kVisitNo = 5,
    kSurname = 6,
    kFirstName = 7,
  };

  CompletedEncounterListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 20600; }
  int screenSaveNumber() override { return 195; }
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void doctorChanged() override;
  void setState(int state) override;
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // "C" for the completed state, "A" for the archived.
  String stateLetter() const;

 private:
  void reselect();
};
