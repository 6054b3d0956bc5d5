#pragma once

#include "app/documents/DataDocument.h"

// DOCTHOUR: one doctor's office hours, one row per doctor sought by the
// provider number: for each weekday (0 Sunday to 6 Saturday, from column
// day * 10 + 2) the slot length, the default appointment length and four
// office periods kept as time texts, and an over-booking percentage. A
// doctor without a row starts from Monday to Friday, 09:00-12:00 and
// 13:00-17:00 in 15-minute slots.
class DoctorHoursWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1006;
  static constexpr int kColumns = 73;

  // doctor: the DOCTOR record (billing-doctor layout) whose hours are shown.
  DoctorHoursWindow(Record& doctor, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int screenSaveNumber() override { return 245; }
  void afterShowRecord(Event& e) override;
  void writeRecord(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  static int firstColumnOf(int weekday) { return weekday * 10 + 2; }

  Record doctor;
  Window* surnameEdit = nullptr;
  Window* aliasEdit = nullptr;

 private:
  void showDoctorHours();
};
