#pragma once

#include <vector>

#include "app/documents/DataDocument.h"

// DOCTOR: the practice's billing doctors with their Ministry numbers,
// passwords, address and claim-entry defaults, edited together with the
// doctor's laboratory accounts (LABLIST joined to LAB) in a buffered grid
// that is written when the doctor is. Saving a doctor gives its team to
// every doctor of its provider number and its dial-up password and switch to
// every doctor of its group. The identifying billing fields stay disabled
// unless doctor editing was switched on for the run.
class DoctorWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1005;
  // Record fields (the log-on's doctor view numbers them the same way).
  enum RecordField {
    kKey = 0,
    kSurname = 1,
    kFirstName = 2,
    kPassword = 3,
    kProvider = 4,
    kGroup = 5,
    kSpecialty = 6,
    kAlias = 7,
    kSuffix = 9,
    kDialUpPassword = 10,
    kNoDialUp = 11,
    kHospitalKey = 12,
    kOffice = 13,
    kDefaultDiagnosis = 14,
    kPayee = 15,
    kCity = 16,
    kDefaultFee = 17,
    kProvince = 18,
    kPostal = 19,
    kEditDate = 20,
    kEditTime = 21,
    kOwnFolder = 22,
    kAddress1 = 23,
    kAddress2 = 24,
    kTeam = 25,
    kPhone = 26,
    kOperator = 27,
    kLocation = 28,
    kNoDefaultDate = 29,
    kNoDefaultDiagnosis = 30,
    kCpp = 31,
    kFont = 32,
    kRefer = 33,
    kHosp = 34,
    kHospitalNumber = 35,
    // The dial-up password as the row keeps it, read only.
    kStoredDialUpPassword = 36,
  };
  // Record fields of the laboratory grid.
  enum GridField {
    kAccountKey = 0,
    kAccountDoctor = 3,
    kAccountLab = 4,
    kAccountNumber = 5,
    kAccountLabName = 6,
    kAccountDefault = 7,
    kLabName = 8,
    kLabDescription = 9,
  };

  DoctorWindow(Record& initial, int hidden);
  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  // Brought forward after doctor editing was switched on, the window lets
  // the Ministry numbers be edited too.
  void activate() override;
  int helpContext() override { return 20; }
  int docuNumber() override { return 50100; }
  int screenSaveNumber() override { return 25; }
  void gridNodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void add(Event& e) override;
  void compareRecord(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void gridButtonDown(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The "D" cell: marks the current account as the default laboratory and
  // clears the mark of the doctor's other accounts, or clears it.
  void toggleDefaultLab(Event& e);
  // Saves the doctor, then opens the doctor's hours.
  void showHours(Event& e);

  Window* hoursButton = nullptr;
  Window* defaultCell = nullptr;
  // The passwords are typed here and never shown: a typed log-on password
  // is stored as its hash, a typed dial-up password sealed (the dial-up
  // service needs it back); an empty edit keeps the stored one.
  Window* passwordEdit = nullptr;
  Window* dialUpPasswordEdit = nullptr;

 private:
  std::vector<Record> accounts();
  std::vector<Record> doctorsWith(int field, const String& value);
  void showAccountsOf(const String& doctorKey);
  void clearPasswordEdits();
  int takeTypedPasswords(Record& rec);
  static int isDialUpUnreadable(Record& rec);
  // The doctor whose dial-up password was last refused: saved and shown
  // again, the same doctor is not refused twice.
  String refusedDialUpKey;
};
