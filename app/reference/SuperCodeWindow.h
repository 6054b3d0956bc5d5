#pragma once

#include "app/documents/DataDocument.h"
#include "framework/data/Vue.h"

// SUPERCOD: a named set of service items that claim entry adds to a claim
// in one step. The items are SERVICE rows whose owner key is the super
// code's key; they are held in the grid's buffer and written only when the
// super code itself is saved.
class SuperCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1059;
  SuperCodeWindow(Record& initial, int hidden);
  ~SuperCodeWindow() override;

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int screenSaveNumber() override { return 200; }
  void gridNodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void add(Event& e) override;
  void find(Event& e) override;
  void compareRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void writeRecord(Event& e) override;
  void gridSetRecord(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The cells may be left: 1 when the code is empty or known.
  int checkFeeCode();
  int checkDiagCode();
  void onFeeKillFocus(Event& e);
  void onDiagKillFocus(Event& e);

  Window* codeEdit = nullptr;
  Window* feeCell = nullptr;
  Window* suffixCell = nullptr;
  Window* diagCell = nullptr;
  Window* unitsCell = nullptr;
  Window* percentCell = nullptr;

 private:
  void openDiagCodeView();
  void openFeeCodeView();
  void setItemNode(const String& key);

  Vue diagCodeVue;
  Vue feeCodeVue;
};
