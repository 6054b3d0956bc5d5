#pragma once

#include "app/patients/PatientDoc.h"

// The patient's demographic form under the patient header: address,
// referring and primary doctors, the three patient codes, next of kin, the
// Inactive and Deceased marks, the payer and three notes (Note1, Note2 and
// the read-only History). New patients start from the practice's default
// texts; a patient can be copied into a new one of the same family.
class PatientInfoDoc : public PatientDoc {
 public:
  static constexpr int kTypeId = 1019;

  // Record fields beyond the patient header.
  enum InfoField : int {
    kReferKey = 28,
    kAddress1 = 29,
    kCity = 30,
    kAddress2 = 31,
    kProvince = 32,
    kPostal = 33,
    kInactive = 34,
    kDeceased = 35,
    kPayerKey = 36,
    kKinKey = 37,
    kDoctorKey = 38,
    kCode1 = 39,
    kCode2 = 40,
    kCode3 = 41,
    kNote1 = 42,
    kNote2 = 43,
    kHistory = 44,
    kReferSurname = 45,
    kReferFirstName = 46,
    kPayerSurname = 47,
    kPayerFirstName = 48,
    kKinSurname = 49,
    kKinFirstName = 50,
    kDoctorSurname = 51,
    kDoctorFirstName = 52,
  };

  // statusMode 1 to 4 walks only the patients of status R, O, V or I.
  PatientInfoDoc(int indexNumber, int statusMode, Record& initial, int hidden);

  int isA(ClassType typeId) override;
  int helpContext() override { return 40; }
  int docuNumber() override { return 30100; }
  int screenSaveNumber() override { return 75; }
  void nodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void copy(Event& e) override;
  void add(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void okCopy(Event& e) override;
  void validateRecord(Event& e) override;
  void saveDefault(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  String loadDefaultText(int keyId);
  void storeDefaultText(const String& text, int keyId);
  void markNotes(int fromControls, Record& record);
  void selectNote(Event& e);
  void zoomNote(Event& e);
  void gotoNextOfKin(Event& e);
  void noteKillFocus(Event& e);

  int viewIndex = 1;
  int statusMode = -1;
  String defaultCity, defaultProvince, defaultPostal, defaultNote1, defaultNote2;
  int showing = 0;
  Window* cityEdit = nullptr;
  Window* provinceEdit = nullptr;
  Window* postalEdit = nullptr;
  Window* kinButton = nullptr;
  Window* zoomButton = nullptr;
  Window* note1 = nullptr;
  Window* note2 = nullptr;
  Window* history = nullptr;
  Window* noteGroup = nullptr;
  Window* note1Radio = nullptr;
  Window* note2Radio = nullptr;
  Window* historyRadio = nullptr;

 private:
  Vue defaultVue;
};
