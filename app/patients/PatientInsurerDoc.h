#pragma once

#include "app/patients/PatientDoc.h"

// "Patient Insurer Information": under the patient header, the patient's
// insurance particulars, one CREDIT row per patient keyed by the patient
// key: the workers' compensation and social insurance numbers, an accident
// date, the subscriber with address and phone, and up to four insurers,
// each with its accident date, policy and claim numbers and adjuster.
class PatientInsurerDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1022;

  // Record fields beyond the patient header.
  enum InsurerField : int {
    kCreditKey = 28,
    kWcbNumber = 29,
    kSin = 30,
    kAccident = 31,
    kSubscriberSurname = 32,
    kSubscriberFirstName = 33,
    kAddress1 = 34,
    kAddress2 = 35,
    kCity = 36,
    kProvince = 37,
    kPostal = 38,
    kPhone = 39,
    // Insurer n (0 to 3) starts at kInsurer + n * kInsurerFields: its key,
    // policy number, claim number, adjuster's surname, first name and
    // phone, and its accident date.
    kInsurer = 40,
    kInsurerFields = 7,
    kStampDate = 68,
    kStampTime = 69,
    kPhoneExtension = 70,
    // Insurer n's adjuster phone extension: kAdjusterExtension + n.
    kAdjusterExtension = 71,
    // Insurer n's code and name from its INSURANC row: kInsurerCode + 2n
    // and the field after it.
    kInsurerCode = 75,
  };
  static constexpr int kInsurers = 4;

  PatientInsurerDoc(int indexNumber, Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 40; }
  int docuNumber() override { return 40100; }
  int screenSaveNumber() override { return 140; }
  void add(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  void beforeWrite(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  int viewIndex = 1;
};
