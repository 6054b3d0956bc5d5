#pragma once

#include "app/documents/DataDocument.h"

// The two code tables of the appointment book, one row per form: the
// schedule reasons offered on an appointment's "Re" field, and the schedule
// groups whose doctors the multi-doctor view shows side by side (this
// window edits their code and description only, so a save keeps the
// doctors).

class ReapptCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1043;
  ReapptCodeWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 295; }
  void add(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
};

class ScheduleGroupWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1048;
  ScheduleGroupWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 325; }
  void add(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;
};
