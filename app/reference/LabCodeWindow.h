#pragma once

#include "app/documents/DataDocument.h"

// The test codes of one laboratory: every laboratory keeps them in a table
// of its own (the LABCODE0 layout) named by the laboratory's code-table
// name. The window shows the laboratory chosen when it was opened (the
// frame's table path of LABCODE0 names that laboratory's table) and names it
// in its title; an open window is reused whatever laboratory it shows.
class LabCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1012;
  // Record field of the initial record that carries the laboratory's name.
  static constexpr int kLabNameField = 15;

  LabCodeWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int docuNumber() override { return 50700; }
  int screenSaveNumber() override { return 45; }
  void add(Event& e) override;
  void find(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  Window* labCodeEdit = nullptr;
};
