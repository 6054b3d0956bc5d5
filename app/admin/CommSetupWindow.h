#pragma once

#include "app/documents/DataDocument.h"

// "SetUp Communications": this workstation's communications settings
// (section RAS of its KVO.INI): whether it is the communications station,
// whether it transmits on the schedule, the four laboratory pick-up times,
// the Windows 95 share's credentials and the eligibility frequency. Every
// close writes them all and has the frame rearrange its schedule.
class CommSetupWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1057;
  static constexpr int kPickUps = 4;

  CommSetupWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 175; }
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void makeFields(Array& fields) override;

  // The station box was clicked: the other fields follow it, filled from
  // the file when it is checked, blank when not.
  void serverClicked(Event& e);
  // The window closes, whichever way: every key is written.
  void dialogClosing(Event& e);

  Window* serverBox = nullptr;
  Window* scheduleBox = nullptr;
  Window* pickUpCaption = nullptr;
  Window* pickUp1 = nullptr;
  Window* pickUp2 = nullptr;
  Window* pickUp3 = nullptr;
  Window* pickUp4 = nullptr;
  Window* userEdit = nullptr;
  Window* passwordEdit = nullptr;
  Window* frequencyEdit = nullptr;

 private:
  Window* pickUp(int i) const;
  int isComplete() const;
};
