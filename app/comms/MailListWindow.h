#pragma once

#include "app/documents/DataDocument.h"

// The logged-on doctor's mail of one state (unread, read, being composed,
// sent or archived), newest first, with date, sender and subject. It
// follows the doctor who logs on and the state chosen on the side bar; a
// double click opens the message, Add a new one.
class MailListWindow : public DataDocument {
 public:
  MailListWindow(Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 20900; }
  int screenSaveNumber() override { return 210; }
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void doctorChanged() override;
  void setState(int state) override;
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  int state() const { return mailState; }
  // The letter of the state shown.
  String stateLetter() const;

 private:
  void reselect();
  int mailState = 0;
};
