#pragma once

#include "app/clinical/EncounterLayout.h"
#include "app/clinical/DoctorRecordDoc.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The "Patient Encounter Record": one VISIT row of one patient under the
// patient header (the doctor, number and date, the reason, the vital signs,
// the assessment and plan notes and a voice note), the encounter's
// diagnoses (VISITDIA rows) in the grid at the right and six buttons that
// open the patient's other functions. The diagnoses stay in the grid
// view's buffer until the encounter's save writes them with its key. The
// walk (encounterwalk::) chosen by the opener decides which encounters
// First, Prior, Next and Last step through.
class EncounterDoc : public DoctorRecordDoc {
 public:
  static constexpr int kTypeId = 1038;
  static constexpr int kDocuNumber = 30600;
  static constexpr int kScreenSave = 120;
  // The ODOMETER column of the encounter record numbers.
  static constexpr int kVisitCounter = 5;

  // walk: an encounterwalk:: number; stateSelector: an encounterstate::
  // selector for the status walk (-1 otherwise); initial: the opener's row
  // (a list row's key in field 0, its patient in field 1).
  EncounterDoc(int walk, int stateSelector, Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return kDocuNumber; }
  int screenSaveNumber() override { return kScreenSave; }
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;

  void layoutGrid() override;
  void archive(Event& e) override;
  void add(Event& e) override;
  void beforeDelete(Event& e) override;
  void compareRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okArchive(Event& e) override;
  void okSave(Event& e) override;
  void afterDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void saveDefault(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void okEditGrid(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The shown encounter's doctor passes the doctor check without a
  // question: a new encounter, the supervisor, or a doctor accepted in this
  // run.
  int isDoctorAccepted();
  // ... and the encounter is not archived.
  int isChangeable() override;
  // The encounter record number the counter gives now, leaving the next
  // one behind under the counter's lock; empty when the counter is blank or
  // could not be taken.
  String nextVisitNumber();
  // The logged-on doctor's text of a note's location prefix (a string id)
  // whose description is "DEFAULT"; empty when there is none. putDefault
  // stores a text as that row; 1 when it was written.
  String defaultText(int prefixId);
  int putDefault(const String& text, int prefixId);
  // The note pads of the zoom buttons.
  void zoomAssessment(Event& e);
  void zoomPlan(Event& e);
  // The buttons to the patient's other functions.
  void doClaim(Event& e);
  void doLabRequisition(Event& e);
  void doPrescription(Event& e);
  void doAppointment(Event& e);
  void doCppList(Event& e);
  void doHealthCare(Event& e);

  int walk = encounterwalk::kByDoctor;
  int stateSelector = -1;

  Window* diagnosisCell = nullptr;
  Window* claimButton = nullptr;
  Window* labButton = nullptr;
  Window* prescriptionButton = nullptr;
  Window* appointmentButton = nullptr;
  Window* cppButton = nullptr;
  Window* healthCareButton = nullptr;
  Window* assessmentZoom = nullptr;
  Window* planZoom = nullptr;
  Window* assessmentNote = nullptr;
  Window* planNote = nullptr;
  Window* voiceNote = nullptr;
  Window* visitNumberField = nullptr;

  Vue defaultTextVue;
  // The encounter key the diagnoses grid shows.
  String gridKey;

 protected:
  Window* numberEditor() override { return visitNumberField; }

 private:
  void registerCallBacks();
  void placeWindow();
  void zoom(Window* note);
  // The DEFAULT location of a prefix for the logged-on doctor.
  String defaultLocation(int prefixId);
  // The diagnoses held in the grid's buffer go with the encounter's key.
  void commitDiagnoses(const String& encounterKey);
  void pointGridAt(const String& encounterKey);
  char shownState();
};
