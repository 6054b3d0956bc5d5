#pragma once

#include "app/documents/DataDocument.h"

// The plain code-table windows: one row of one reference table per form,
// with the framework's buttons, walks, stamps and "Edited:" panel. The
// document openers create them and reuse an open one.

// HOSPITAL: hospital numbers (unique) and their descriptions.
class HospitalWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1010;
  HospitalWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50300; }
  int screenSaveNumber() override { return 40; }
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

// DIAGCODE: diagnostic codes (not unique); new keys come from the data
// source's counter when a data source is set.
class DiagCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1003;
  DiagCodeWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50400; }
  int screenSaveNumber() override { return 20; }
  void add(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
};

// ADDRESS: the city, province and postal code entries offered on address
// fields.
class AddressWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1000;
  AddressWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50800; }
  int screenSaveNumber() override { return 250; }
  void add(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
};

// INSURANC: the insurers (unique codes); the WCB insurer's row stays.
class InsurerWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1011;
  InsurerWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int docuNumber() override { return 50900; }
  int screenSaveNumber() override { return 205; }
  void add(Event& e) override;
  void okDelete(Event& e) override;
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
