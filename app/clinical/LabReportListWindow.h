#pragma once

#include "app/documents/DataDocument.h"

// The logged-on doctor's laboratory reports of one kind (the side bar's
// items 6-12): one read state or one priority, newest first. The Status
// column names the priority in a read-state list and the read state in a
// priority list. A row opens its report among the reports of the kind.
class LabReportListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1013;
  static constexpr int kScreenSave = 50;
  static constexpr int kPriorityDocuNumber = 20310;
  static constexpr int kReadStateDocuNumber = 20320;

  // The grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kPriority = 2,
    kReadState = 3,
    kDate = 4,
    kNumber = 5,
    kProvider = 6,
    kSurname = 7,
    kFirstName = 8,
    kStatus = 9,
  };

  LabReportListWindow(Record& initial, int hidden);
  ~LabReportListWindow() override;

  int isA(ClassType typeId) override;
  int docuNumber() override;
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void doctorChanged() override;
  void setState(int state) override;
  int screenSaveNumber() override { return kScreenSave; }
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

  // Fills a row's Status text as the grid shows the row.
  void fillStatus(Event& e);
  // Puts the doctor and the kind on the grid and redraws it.
  void reselect();

  int kind = 8;
};
