#pragma once

#include "app/documents/DataDocument.h"

// The practice's lists of patient codes: one PATCODE row per code, its kind
// (0, 1, 2) telling which of the patient's three code fields offers it. The
// kind last chosen stays for the next new code, in this window and the next.
class PatientCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1018;

  PatientCodeWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 20; }
  int docuNumber() override { return 51000; }
  int screenSaveNumber() override { return 265; }
  void add(Event& e) override;
  void initRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // The kind group was clicked: its choice becomes the kind of new codes.
  void onKindClicked(Event& e);

  Window* kindGroup = nullptr;
};
