#pragma once

#include <memory>

#include "app/clinical/LabLogo.h"
#include "app/patients/PatientDoc.h"
#include "framework/data/Vue.h"

// Node groups of the report document's walks.
namespace labreportnode {
constexpr int kPatient = 1;
constexpr int kProvider = 2;
constexpr int kPriority = 3;
constexpr int kReadState = 4;
}  // namespace labreportnode

// The "Patient Lab Report" window: one received laboratory report at a
// time with its patient, doctor, number, date and text under the
// laboratory's logo. Reports are never edited here: showing an unread one
// marks it unprinted, Archive archives it, Zoom shows the text enlarged.
class LabReportDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1026;
  static constexpr int kDocuNumber = 30300;
  static constexpr int kScreenSave = 90;
  // Walks: by the logged-on doctor, by the list kind, by patient.
  static constexpr int kByDoctor = 1;
  static constexpr int kByStatus = 2;
  static constexpr int kByPatient = 3;

  // mode: the walk; kind: the report list's kind (6-12) of the walk by
  // status.
  LabReportDoc(int mode, int kind, Record& initial, int hidden);
  ~LabReportDoc() override;

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  int screenSaveNumber() override { return kScreenSave; }
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;

  void layoutGrid() override;
  void archive(Event& e) override;
  void cpp(Event& e) override;
  void find(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okArchive(Event& e) override;
  void okClose(Event& e) override;
  void okCpp(Event& e) override;
  void okEdit(Event& e) override;
  void okSave(Event& e) override;
  void refreshButtons(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;

  // Draws the logo of the shown report's laboratory into the text viewer.
  void loadLabLogo();
  // An unread report turns unprinted once it was shown.
  void markReportRead();
  // Opens the report text in a note pad as large as the program's window.
  void zoomReportText(Event& e);
  // The shown report's read state and priority letters, ' ' when blank.
  char shownReadState();
  char shownPriority();
  // Writes the read state with today's date and the time into the report
  // and its cross-reference row, and shows the report again.
  void writeReadState(char readState);
  // Fills the MDI client but 2 pixels on each side.
  void placeWindow();

  // The logo of the shown report's laboratory; tests put in one over a
  // library of their own.
  std::unique_ptr<LabLogo> logo = std::make_unique<LabLogo>();
  int mode = kByDoctor;
  int kind = -1;
  Vue readStateVue;

  Window* numberEdit = nullptr;
  Window* zoomButton = nullptr;
  Window* textViewer = nullptr;
};
