#pragma once

#include "app/documents/DataDocument.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"

// What the weekly, monthly and multi-doctor views answer alike: the shown
// day is the date edit's, the buttons are Cancel and Add (a new
// appointment, which takes its date and doctor from the open views), and a
// view brought forward takes over the other views' date and doctor.
class ScheduleViewWindow : public DataDocument {
 public:
  ScheduleViewWindow(const Rect& size, int titleId, int sideBarItem, Record& initial, int hidden);

  Date scheduleDate() override;
  long buttonSet() override;
  void onActivate(Event& e) override;
  void add(Event& e) override;

  Window* dateEdit = nullptr;

 protected:
  // The whole form painted anew, without the saved picture of the screen;
  // update as the window's updateWindow takes it.
  void repaintForm(int update);
};
