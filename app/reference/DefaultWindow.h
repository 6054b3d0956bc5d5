#pragma once

#include "app/documents/DataDocument.h"

// DEFAULT: the stored texts that forms offer for one of their fields,
// grouped by the field's location key. The window keeps the texts of the
// location it was opened with: it walks only that location's rows and gives
// every new row its key.
class DefaultWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1004;
  DefaultWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 51100; }
  void nodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  int screenSaveNumber() override { return 270; }
  void add(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  String locationKey;
};
