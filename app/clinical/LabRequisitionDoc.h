#pragma once

#include <cstdint>

#include "app/clinical/DoctorRecordDoc.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

class Field;

// The "Patient Lab Requistion" document: one laboratory requisition of one
// patient (a LABREQ row with its cross-reference row), the laboratory's
// common tests as 31 check boxes and any other test in the grid. Box rows
// are rewritten from the boxes at every save; grid rows live in the grid
// view's buffer until the save commits them. Send writes the requisition
// into the laboratory's batch file through its plug-in.
class LabRequisitionDoc : public DoctorRecordDoc {
 public:
  static constexpr int kTypeId = 1027;
  static constexpr int kDocuNumber = 30400;
  static constexpr int kScreenSave = 95;
  static constexpr int kBoxes = 31;
  // Walks: by the logged-on doctor, by status, by patient.
  static constexpr int kByDoctor = 1;
  static constexpr int kByStatus = 2;
  static constexpr int kByPatient = 3;

  // mode: the walk; state: the status index 0-5 of the walk by status.
  LabRequisitionDoc(int mode, int state, Record& initial, int hidden);
  ~LabRequisitionDoc() override;

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  int screenSaveNumber() override { return kScreenSave; }
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  Window* lookUpTarget(long lookUpCode) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;

  void archive(Event& e) override;
  void add(Event& e) override;
  void beforeDelete(Event& e) override;
  void compareRecord(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okArchive(Event& e) override;
  void okSave(Event& e) override;
  void okSend(Event& e) override;
  void afterDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void send(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // One test box: its control, and the check state and chosen code it had
  // when the record was shown.
  struct TestBox {
    Window* box = nullptr;
    std::int16_t checked = 0;
    String code;
  };

  // The requisition may be changed: its doctor is accessible and its
  // status is blank, "C" or "I".
  int isChangeable() override;
  // New, the supervisor, or a doctor without a password or accepted in
  // this run; never asks.
  int checkEditAccess();
  // The shown status letter, ' ' when blank.
  char shownStatus();

  // The laboratory's code table (LABCODE0 under the requisition's
  // code-table name); 0 when the requisition names none it can open.
  int openLabCodeView();
  // The box (1-31) that has the focus; 0 when none.
  int focusedBox();
  // Unchecks box n (1-31) and tells the user its laboratory has no test for it.
  void refuseBox(int n);
  void warnPrivateTest(Record& labCode);
  void showNoteMark(const String& note);
  void takeLaboratory(Record& chosen);
  void showPicked(Record& rec);
  void takeLoggedOnDoctor(Record& rec);
  void takeDefaultLaboratory(Record& rec);
  // The grid's Code cell: 1 when its code was found (or is empty).
  int takeGridCode();
  void checkGridCode(Event& e);
  void editNote(Event& e);
  String newRequisitionNumber();

  // The boxes the user checked whose number the laboratory's table has no
  // test for: each is unchecked and reported. Answers how many.
  int dropUnavailableBoxes();
  // The requisition has tests: a checked box or a non-blank grid row.
  int hasTests();
  // Rewrites the requisition's box rows from the boxes.
  void writeBoxRows(const String& requisitionKey);
  void commitGridRows(const String& requisitionKey);
  void deleteTestRows(const String& requisitionKey, int boxRowsOnly);
  void setGridNode(const String& requisitionKey);

  int mode = kByDoctor;
  int state = -1;
  TestBox boxes[kBoxes];
  Field* boxFields[kBoxes] = {};
  String gridCode;
  Vue testRowVue;
  Vue labCodeVue;
  String labCodeTableOpen;

  Window* numberEdit = nullptr;
  Window* labEdit = nullptr;
  Window* noteButton = nullptr;
  Window* noteEdit = nullptr;
  Window* statusEdit = nullptr;
  Window* gridCodeEdit = nullptr;
  Window* gridDescriptionEdit = nullptr;

 protected:
  Window* numberEditor() override { return numberEdit; }
};
