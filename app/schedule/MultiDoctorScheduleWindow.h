#pragma once

#include "app/schedule/HeldSpinner.h"
#include "app/schedule/SlotScheduleWindow.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"

// "Schedule Multi-Doctor": one day of the doctors of a schedule group side
// by side, one grid row per slot of the smallest slot length among them and
// one column per doctor (up to ten). The group is picked with its code
// (F9: the groups) or stepped with the group spinner and remembered in
// KVO.INI for the next opening; a column's doctor is picked in its header,
// which changes the group for everybody. A click on a column selects its
// doctor for the other schedule views; a double click books or opens the
// slot's appointment. The day is gathered at idle time, doctor after
// doctor, five appointments a step.
class MultiDoctorScheduleWindow : public SlotScheduleWindow {
 public:
  static constexpr int kTypeId = 1051;
  static constexpr int kColumns = 10;
  static constexpr int kFirstText = 16;
  // The group record: key, code, description, then the ten provider numbers.
  static constexpr int kGroupKey = 0;
  static constexpr int kGroupCode = 1;
  static constexpr int kGroupDescription = 2;
  static constexpr int kGroupFirstDoctor = 3;

  MultiDoctorScheduleWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  void syncSchedule(int reset) override;
  Record scheduleDoctor() override { return selectedDoctor; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void appointmentsChanged(Date& first, Date& second) override;
  int screenSaveNumber() override { return 320; }
  void paintHeader(Event& e) override;
  void makeFields(Array& fields) override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;
  void makeGridFields(Array& fields) override;

  void loadInitialGroup();
  void showGroup();
  void stepGroup(int direction);
  void dateChanged(Event& e);
  void selectColumn(Event& e);
  // The provider number of a doctor column; empty when the group has none.
  String columnProvider(int column);
  // The edit in the grid's header that shows a column's doctor.
  Window* headerEdit(int column);

  Record group;
  Record selectedDoctor;
  int selectedColumn = 0;
  Window* groupEdit = nullptr;
  Window* groupSpinner = nullptr;

 protected:
  void buildRows() override { buildDayRows(); }
  void rescan(int inPlace) override { queueRefresh(inPlace); }
  Record columnNode(int column) override;
  int isColumnUsed(int column) override;
  int chosenColumn() override { return selectedColumn; }

 private:
  void queueRefresh(int inPlace);
  void refreshStep(Event& e) { scanStep(e); }
  // The day's rows laid out for each column doctor's hours and blocked day.
  void buildDayRows();

  HeldSpinner groupSpin;
  Vue doctorView;
  Vue groupsByCode;
};
