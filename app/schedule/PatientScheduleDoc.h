#pragma once

#include <array>

#include "app/patients/PatientDoc.h"
#include "app/schedule/ScheduleBook.h"
#include "framework/core/Date.h"
#include "framework/core/String.h"

// "Patient Schedule": books, edits, moves and deletes one appointment of a
// patient. The save checks the time against the doctor's office hours and
// booked minutes and lets the user accept a conflict or a blocking
// appointment without a patient; three buttons find the next free time of
// the doctor, the doctor's team or any doctor; Rebook books a copy and
// lets the original go once the copy is saved; Recur hands a saved
// appointment to the recurring appointments; deleting one appointment of a
// series offers to delete the rest of it. Every write and delete is told to
// the open schedule views.
class PatientScheduleDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1035;
  // Order modes: 1 and 2 walk the doctor's appointments, 3 the patient's.
  static constexpr int kByDoctor = 1;
  static constexpr int kByDay = 2;
  static constexpr int kByPatient = 3;
  static constexpr int kStates = 7;

  PatientScheduleDoc(int mode, Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 0; }
  int docuNumber() override { return 30700; }
  int screenSaveNumber() override { return 235; }
  Date scheduleDate() override;
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;

  void add(Event& e) override;
  void cpp(Event& e) override;
  void okCpp(Event& e) override;
  void okDelete(Event& e) override;
  void afterDelete(Event& e) override;
  void afterShowRecord(Event& e) override;
  void initRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void writeRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // The buttons.
  void nextByDoctor(Event& e);
  void nextByTeam(Event& e);
  void nextByAnyDoctor(Event& e);
  void reset(Event& e);
  void rebook(Event& e);
  void recur(Event& e);
  void stateClicked(Event& e);

  // The free-time search starts from here: a day, seconds since midnight
  // and the minutes asked.
  struct SearchStart {
    Date date;
    long seconds = 0;
    String minutes;
  };
  const SearchStart& searchStart() const { return search; }
  // The appointment that a rebooked copy replaces once it is saved; empty
  // when none.
  const String& replacedKey() const { return replacing; }

  Window* doctorEdit = nullptr;
  Window* dateEdit = nullptr;
  Window* timeEdit = nullptr;
  Window* minutesEdit = nullptr;
  Window* rebookButton = nullptr;
  Window* recurButton = nullptr;
  Window* nextDoctorButton = nullptr;
  Window* nextTeamButton = nullptr;
  Window* nextAnyButton = nullptr;
  Window* resetButton = nullptr;
  std::array<Window*, kStates> stateRadios{};

 private:
  void findStateRadios();
  void enableSavedButtons(Record& rec);
  void registerCallBacks();
  void takeSearchStartFromForm();
  void findNext(ScheduleBook::Across across);
  void showTime(const String& encoded);
  void loadReferrer(Record& rec);
  String viewDoctorProvider();
  int askConflict(Record& rec);
  void dropPatient();
  int deleteAppointment(const String& key);
  void deleteRestOfSeries(Record& deleted);
  int saveShown();

  int mode = kByDoctor;
  String initialStart;
  long initialDay = 0;
  String initialPatient;
  int rebooking = 0;
  String replacing;
  Date replacingDate;
  SearchStart search;
};
