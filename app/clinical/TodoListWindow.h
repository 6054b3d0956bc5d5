#pragma once

#include "app/documents/DataDocument.h"

// "Todo's/Reminders" (state 5, the open ones) and "Completed
// Todo's/Reminders" (state 6): the todo and reminder entries of the
// cumulative patient profile, newest first, with the patient's name.
class TodoListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1060;
  static constexpr int kOpenState = 5;
  static constexpr int kCompletedState = 6;

  // Fields of the grid's record.
  enum GridField : int {
    kKey = 0,
    kPatientKey = 1,
    kType = 2,
    kDescription = 3,
    kAction = 4,
    kStatus = 5,
    kDate = 6,
    kSurname = 7,
    kFirstName = 8,
  };

  TodoListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  void gridNodeRecord(Record& node, int& fragment) override;
  void setState(int state) override;
  int screenSaveNumber() override { return 300; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override { return Rect(-3, 3, 5, 6); }
  long buttonSet() override { return static_cast<long>(0x50078000UL); }
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // "O" for the open entries, "X" for the completed.
  String stateLetter() const;

 private:
  void reselect();
};
