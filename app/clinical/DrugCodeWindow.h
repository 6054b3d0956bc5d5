#pragma once

#include "app/documents/DataDocument.h"

// "Drug Code": the practice's drugs (RXCODE), one per form: the D.I.N.
// (required, unique), the practice's code, trade and generic names,
// strength, form, manufacturer, cost and the default directions with their
// interval. A drug that a prescription names cannot be deleted.
class DrugCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1046;

  DrugCodeWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int docuNumber() override { return 50600; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  int screenSaveNumber() override { return 155; }
  void add(Event& e) override;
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
