#pragma once

#include "app/documents/DataDocument.h"

// REFER: the doctors who refer patients to the practice, also the
// recipients of mail. A provider number has exactly 6 characters and is
// unique; a referring doctor that claims or patients still name stays.
class ReferringDoctorWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1044;
  ReferringDoctorWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50200; }
  int screenSaveNumber() override { return 145; }
  void add(Event& e) override;
  void okDelete(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;
};
