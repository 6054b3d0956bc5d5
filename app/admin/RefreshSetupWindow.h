#pragma once

#include "app/documents/DataDocument.h"

// "SetUp Refresh": whether this workstation refreshes its open documents
// periodically, and how often (section Refresh of its KVO.INI). Every close
// writes both settings and restarts or stops the refresh.
class RefreshSetupWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1058;
  // The shortest interval stored, and the one offered when it is switched on.
  static constexpr int kShortestSeconds = 15;
  static constexpr const char* kOfferedSeconds = "300";

  RefreshSetupWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 180; }
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void makeFields(Array& fields) override;

  // The box was clicked: the time can be edited only while it is checked.
  void enableClicked(Event& e);
  // The window closes, whichever way: both settings are stored, while its
  // controls still show them.
  void dialogClosing(Event& e);

  Window* enableBox = nullptr;
  Window* timeEdit = nullptr;
};
