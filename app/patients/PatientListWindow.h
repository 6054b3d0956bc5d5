#pragma once

#include <cstdint>

#include "app/documents/DataDocument.h"

// The list of the practice's patients in a grid, in five states: every
// patient in name order, or the patients of one status letter (invalid
// health number, eligibility request pending, version code outdated,
// incomplete) in status order. The titles of the grid's columns choose the
// order and search in it; a double click or Enter opens the patient.
class PatientListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1028;
  enum State : int { allPatients = 0, invalidHealthNumber, eligibilityPending, versionOutdated, incomplete };

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kSurname = 1,
    kFirstName = 2,
    kHealthNumber = 3,
    kVersion = 4,
    kChart = 5,
    kSubChart = 6,
    kPhone = 7,
    kBirthDate = 8,
    kStatus = 9,
    kEligibility = 10,
  };

  PatientListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 50; }
  int docuNumber() override { return 20100; }
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void setState(int state) override;
  int screenSaveNumber() override { return 80; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The string id of the status letter of the state shown; 0 in state 0.
  int listStatusLetter() const;
  // Puts the state's node on the grid and reads it again from the top.
  void reselect();
  // Enter opens the selected patient as a double click does.
  void onKeyDown(Event& e);

  std::int16_t gridIndex = 1;
};
