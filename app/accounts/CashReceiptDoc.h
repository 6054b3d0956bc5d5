#pragma once

#include <cstdint>

#include "app/patients/PatientDoc.h"

// The payments of the logged-on doctor, one at a time, in one of five
// walks: entered, changed and deleted here. A private payment goes to the
// patient's account; an insured one names its insurer, which the next new
// payment takes again. Every save and delete hands the payment before and
// after to the payment applier.
class CashReceiptDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1029;
  enum PayerType { payerPrivate = 0, payerInsured = 1 };

  CashReceiptDoc(int mode, Record& initial, int hidden);
  ~CashReceiptDoc() override;

  int isA(ClassType typeId) override;
  int docuNumber() override;
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  int screenSaveNumber() override { return 135; }
  void add(Event& e) override;
  void beforeDelete(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void writeRecord(Event& e) override;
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

  void manualApplyClicked(Event& e);
  void selectPayerType(Event& e);
  void zoomNote(Event& e);
  void markNote(int fromControl, Record& rec);
  void rememberInsurer();
  void clearInsurer();

  std::int16_t mode = 3;
  String savedPayer;
  String savedInsurerCode;
  String savedInsurerName;
  Window* appliedEdit = nullptr;
  Window* insurerCodeEdit = nullptr;
  Window* insurerGroup = nullptr;
  Window* insurerNameEdit = nullptr;
  Window* manualApplyBox = nullptr;
  Window* noteButton = nullptr;
  Window* noteEdit = nullptr;
  Window* paymentGroup = nullptr;
  Window* payerTypeGroup = nullptr;
  std::int16_t payerType = payerPrivate;
};
