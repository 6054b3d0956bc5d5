#pragma once

#include "app/patients/PatientDoc.h"
#include "framework/core/String.h"

// "Preventative Health Care": the patient it was opened for in the header,
// a doctor, a date range and the list of every patient below. Its button
// only sounds the beep in this version: the window writes nothing.
class HealthCareDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 26;
  static constexpr int kScreenSave = 305;

  // Record fields of the chosen doctor, shown through the view's doctor
  // relation and never written.
  enum DoctorField : int { kDoctorKey = 30, kDoctorSurname = 31, kDoctorAlias = 32 };

  HealthCareDoc(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int screenSaveNumber() override { return kScreenSave; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void afterShowRecord(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // Shows a doctor (a DOCTOR record in the log-on layout) as the chosen one.
  void setDoctor(Record& doctor);
  void addHealthCareRecords(Event& e);

  String providerNumber;
  String doctorKey;
  Window* addButton = nullptr;
  Window* fromDate = nullptr;
  Window* doctorField = nullptr;
  Window* aliasField = nullptr;
  Window* toDate = nullptr;

 private:
  void showDoctor();
};
