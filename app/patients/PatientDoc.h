#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/documents/DataDocument.h"
#include "framework/core/Timer.h"
#include "schema/PatientHeaderLayout.h"

// The base of every document that belongs to one patient: the patient
// header at the top of the form, its links to PATIENT, its captions, and the
// patient checks behind it (health number, completeness and status, birth
// date and age, card province, a known health number, the chart-number
// counter, delete protection and the unique health and chart numbers).
class PatientDoc : public DataDocument {
 public:
  // The chart-number counter of ODOMETER.
  static constexpr int kChartCounter = 6;

  PatientDoc(const Rect& size, int titleId, int panel, int item, Record& initial, int hidden);
  ~PatientDoc() override;

  // For the subclasses' makeFields, makeLinks and constructors.
  void makePatientHeaderFields(Array& fields, int focusSurname, int extended);
  void makePatientHeaderLinks(List& links, int patientTable, int requireNames);
  void openProvinceView();
  void afterCreate() {}
  String patientStatusText();
  int checkPatientComplete(Event& e, int ask);
  int savePatientDefault(int warn);
  void cppRecord(int) {}

  // What the documents a doctor writes for a patient share below the
  // header. A label beside a field of the form.
  struct FormLabel {
    const char* text;
    int x, y;
  };
  // Paints the labels in one colour: etched where it is white.
  void paintLabels(long colour, std::initializer_list<FormLabel> labels);
  // The document's grid at place: framed, titled on top, edited in place.
  void addEditGrid(Array& fields, const Rect& place);
  // The hidden C.P.P. check box in a group of the form, bound to cppField.
  void addHiddenCppBox(Array& fields, int cppField, int group);
  // The shown record's doctor (doctorField) passes the doctor check without
  // a question: a new record, the supervisor, or a doctor accepted in this
  // run.
  int isShownDoctorAccepted(int doctorField);
  // The logged-on doctor's key, surname and alias go into the record.
  static void takeDoctorNames(Record& rec, int keyField, int surnameField, int aliasField);
  // A blank card province becomes Ontario.
  static void defaultCardProvince(Record& rec);
  // The window's title with the walk's suffix (string ids both).
  void showWalkTitle(int titleId, int suffixId);
  // The title's suffix: the record's status (a string id, 0 for none) and
  // the patient's.
  void showStatusSuffix(int statusId);
  // The report's parameters for the shown record: its patient and its key,
  // or one empty parameter while it has no key.
  List patientReportRecords(int patientField, int keyField);

  // The age shown beside the birth date: empty for a blank or future date,
  // "D:" and the days under one year, else "Y:" and the whole years.
  static String ageText(const Date& birth);
  static int checkHealthNumber(const String& number);
  String nextChartNumber();

  int checkProvince();
  void checkBirthdate(Event& e);
  void onBirthTimer(Event& e);
  void provinceKillFocus(Event& e);
  void healthNumberSetFocus(Event& e);
  void healthNumberKillFocus(Event& e);
  int checkDependents(int tableId, int index, int messageId);
  void deleteRelatedRow(int tableId);

  void lookUpNode(long lookUpCode, Record& node) override;
  void afterDelete(Event& e) override;
  void okDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void saveDefault(Event& e) override;
  void refreshButtons(Event& e) override;
  void fillDisplayFields(Event& e) override;
  void paintHeader(Event& e) override;
  void beforeWrite(Event& e) override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void uniqueIndexes(List& indexes) override;

  std::int16_t extendedHeader = 0;
  std::int16_t patientKeyField = 0;
  std::int16_t birthMessageShowing = 0;
  Window* ageControl = nullptr;
  Window* birthDateControl = nullptr;
  Window* chartControl = nullptr;
  Window* healthNumberControl = nullptr;
  Window* provinceControl = nullptr;
  Window* cppCheckBox = nullptr;
  Window* versionControl = nullptr;
  Timer birthTimer;
  Vue patientCheckVue;
  Vue provinceVue;

 private:
  // The health number the edit held when it got the focus.
  String healthNumberOnFocus;
};
