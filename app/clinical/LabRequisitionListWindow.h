#pragma once

#include "app/documents/DataDocument.h"

// The logged-on doctor's laboratory requisitions of one status (the state
// 0-5: completed, incomplete, printed, sent, reported, archived), newest
// first. A row opens its requisition among the doctor's requisitions of the
// same status.
class LabRequisitionListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1014;
  static constexpr int kDocuNumber = 20400;
  static constexpr int kScreenSave = 55;
  static constexpr int kStates = 6;

  LabRequisitionListWindow(Record& initial, int hidden);
  ~LabRequisitionListWindow() override;

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void doctorChanged() override;
  void setState(int state) override;
  int screenSaveNumber() override { return kScreenSave; }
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

  // The state's status letter.
  char statusLetter() const;
  // Puts the doctor and the state on the grid and redraws it.
  void reselect();

  int state = 0;
};
