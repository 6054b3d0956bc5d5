#pragma once

#include "app/documents/DataDocument.h"

// The document window into which the report engine draws a report sent to
// the screen; closing it ends the report's job.
class ScreenPreviewWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1041;

  ScreenPreviewWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int screenSaveNumber() override { return 260; }
  long buttonSet() override;
};
