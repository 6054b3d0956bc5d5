#pragma once

#include "app/documents/DataDocument.h"

// FEECODE: the practice's fee schedule, one row per Ministry fee code with
// its fees, the claim fields it requires and the billing limits the rule
// engine applies. Every save works out whether the code carries any rule,
// so the engine runs only for the items that need it.
//
// Record fields follow the columns except 12-17 (columns 13-18), 18
// (column 19) and 19 (column 12); the claim document reads the same layout.
class FeeCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1008;
  // Record fields whose numbers differ from their columns.
  enum RemappedField {
    kCodeAmount = 12,
    kAssistAmount = 13,
    kSpecialistAmount = 14,
    kPrivateAmount = 15,
    kAnaesthetistAmount = 16,
    kPremium = 17,
    kRuleCheck = 18,
    kFrequencyMaximum = 19,
  };

  FeeCodeWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50500; }
  int screenSaveNumber() override { return 30; }
  void add(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;

  // 1 when a fee code of this record carries a billing rule: technical fee
  // type, any limit, a sex, or any rule-kind or tax-exemption switch.
  static int carriesRules(Record& rec);
};
