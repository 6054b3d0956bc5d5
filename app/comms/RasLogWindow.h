#pragma once

#include "app/documents/DataDocument.h"

// "RAS Communication Log": the rows of RASLOG, one per dial-up session and
// one per copied file, newest first, for reading only.
class RasLogWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1042;
  static constexpr int kPanel = 4;
  static constexpr int kItem = 3;

  RasLogWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int screenSaveNumber() override { return 80; }
  Rect gridInsets() override { return Rect(-3, 3, 5, 6); }
  int gridLockedColumns() override { return 2; }
  // Only Cancel.
  long buttonSet() override { return 0x40000000L; }
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
};
