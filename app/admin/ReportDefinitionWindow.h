#pragma once

#include "app/documents/DataDocument.h"

// The supervisor's "Report" window over REPORT: a report's description,
// template, Docu #, special parameter layout, help lines and switches. After
// a save the template must be in the report folder; when it is not, the
// window offers to copy it from a diskette or another folder.
class ReportDefinitionWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1062;

  ReportDefinitionWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int screenSaveNumber() override { return 185; }
  void add(Event& e) override;
  void initRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void writeRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // Offers to copy the saved row's template into the report folder when
  // it is not there yet.
  void copyReportFromDisk();
};
