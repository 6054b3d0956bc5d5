#pragma once

#include "app/documents/DataDocument.h"
#include "app/schedule/HeldSpinner.h"
#include "app/schedule/IdleStep.h"
#include "app/schedule/rules/ColumnRows.h"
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
class MultiDoctorScheduleWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1051;
  static constexpr int kColumns = 10;
  static constexpr int kAppointmentsPerStep = 5;
  // The row's fields.
  static constexpr int kShown = 3;
  static constexpr int kTime = 4;
  static constexpr int kFirstKey = 6;
  static constexpr int kFirstText = 16;
  // The group record: key, code, description, then the ten provider numbers.
  static constexpr int kGroupKey = 0;
  static constexpr int kGroupCode = 1;
  static constexpr int kGroupDescription = 2;
  static constexpr int kGroupFirstDoctor = 3;

  MultiDoctorScheduleWindow(Record& initial, int hidden);
  ~MultiDoctorScheduleWindow() override;

  int isA(ClassType typeId) override;
  void syncSchedule(int reset) override;
  Date scheduleDate() override;
  Record scheduleDoctor() override { return selectedDoctor; }
  int refreshPending() override { return load.isRunning() ? 1 : 0; }
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void appointmentsChanged(Date& first, Date& second) override;
  int screenSaveNumber() override { return 320; }
  void onActivate(Event& e) override;
  void add(Event& e) override;
  void refresh(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  void loadInitialGroup();
  void showGroup();
  void stepGroup(int direction);
  void queueRefresh();
  void refreshStep(Event& e);
  void dateChanged(Event& e);
  void selectColumn(Event& e);
  // The provider number of a doctor column; empty when the group has none.
  String columnProvider(int column);
  // The edit in the grid's header that shows a column's doctor.
  Window* headerEdit(int column);

  Vue displayView;
  Record group;
  Record selectedDoctor;
  int selectedColumn = 0;
  Window* dateEdit = nullptr;
  Window* groupEdit = nullptr;
  Window* groupSpinner = nullptr;

 private:
  void buildDayRows();
  void publish();
  void advanceColumn();

  kvo::schedule::ColumnRows rows;
  int counter = kColumns + 1;
  int updateInPlace = 0;
  Record pending;
  IdleStep load;
  HeldSpinner groupSpin;
  Vue blockView;
  Vue doctorView;
  Vue groupsByCode;
};
