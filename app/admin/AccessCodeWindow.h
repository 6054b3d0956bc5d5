#pragma once

#include "app/documents/DataDocument.h"

// "Locksmith": shows today's day access code, asked afresh at every paint,
// so that a window left open shows the new day's code after midnight.
class AccessCodeWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1015;

  AccessCodeWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int screenSaveNumber() override { return 60; }
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void makeFields(Array& fields) override;
};
