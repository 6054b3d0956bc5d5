#pragma once

#include "app/documents/DataDocument.h"

// The logged-on doctor's payments, newest first, in a grid: all of them,
// those on patients' private accounts, or those of one insurer picked from
// the insurers pick list. Its form record is bound to no table.
class PaymentListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1040;
  enum Mode { modeAll = 0, modePrivate = 1, modeInsured = 2 };

  PaymentListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override;
  List reportRecords() override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void doctorChanged() override;
  int screenSaveNumber() override { return 255; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
  void gridDirection(int& direction) override;

  // The radio group was clicked: the list follows the mode chosen.
  void selectMode(Event& e);
  // Puts the grid on the doctor's payments of the payer filter.
  void applyFilter();

  int mode = modeAll;
  int fragment = 0;
  int gridIndex = 0;
  String payerFilter;
  String insurerKey;
  String insurerCode;
  String insurerName;
  Window* modeGroup = nullptr;
  Window* insurerGroup = nullptr;
  Window* insurerCodeEdit = nullptr;
  Window* insurerNameEdit = nullptr;
};
