#pragma once

#include "app/documents/DataDocument.h"

// "SetUp Serial Card Reader": the health-card reader's port and line
// settings, kept as the positions of the chosen buttons in the one SETUP
// row. A save has the frame read the row again and reopen the reader.
class CardReaderSetupWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1056;
  // The record fields of the form: the row's key and one per setting, each
  // in its column's position.
  static constexpr int kKey = 0;
  static constexpr int kPort = 2;
  static constexpr int kBaudRate = 3;
  static constexpr int kParity = 4;
  static constexpr int kDataBits = 5;
  static constexpr int kStopBits = 6;

  CardReaderSetupWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 170; }
  void validateRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
};
