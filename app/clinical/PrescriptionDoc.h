#pragma once

#include "app/clinical/PrescriptionLayout.h"
#include "app/clinical/DoctorRecordDoc.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The "Patient Prescription": one RX row of one patient under the patient
// header: the doctor, number and date, the drug (from the drug codes),
// quantity, directions, dose, repeats, the duration they give, an end
// date, a diagnosis and notes. The first save numbers it; every save marks
// it complete or incomplete by the patient's data, sets its expiry and
// keeps the patient's drug history (RXHISTOR) in step. Archived
// prescriptions, and those of a doctor whose password was not given, stay
// read only. The walk (rxwalk::) decides which prescriptions First, Prior,
// Next and Last step through.
class PrescriptionDoc : public DoctorRecordDoc {
 public:
  static constexpr int kTypeId = 1030;
  // The ODOMETER column of the prescription numbers.
  static constexpr int kNumberCounter = 4;

  // walk: an rxwalk:: number; statusIndex: 0-4 (C, I, P, T, A) for the
  // status walk, -1 otherwise; initial: the opener's row (a list row's key
  // in field 0, its patient in field 1).
  PrescriptionDoc(int walk, int statusIndex, Record& initial, int hidden);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int docuNumber() override { return 30500; }
  List reportRecords() override;
  void nodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  int screenSaveNumber() override { return 100; }
  void layoutGrid() override;
  void add(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void afterDelete(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override { return Rect(-4, 242, 6, 244); }
  long buttonSet() override { return static_cast<long>(0xF80F9000UL); }
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override { index = walk; }
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // The duration from the quantity, dose, repeats and interval shown, into
  // the Dur. field; the event is the may-lose-focus question, answered 0.
  void computeRxValue(Event& e);
  // Dur. may be typed only when the directions carry no interval.
  void enableDuration();
  // The shown prescription may be changed: its doctor passes and it is not
  // archived.
  int isEditable();
  int isChangeable() override { return isEditable(); }
  // A new prescription, the supervisor, or a doctor accepted in this run.
  int mayEdit();
  void zoomNotes(Event& e);
  // The last eight of the ten digits counter 4 gives; empty when the
  // counter is blank or could not be taken.
  String newPrescriptionNumber();
  // Brings the patient's history row of the prescription's drug in step
  // with the patient's prescriptions of that drug: adding 1 creates or
  // refreshes it, adding 0 refreshes it or, with none left, deletes it.
  void updateDrugHistory(Record prescription, int adding);

  int walk = rxwalk::kByDoctor;
  int statusIndex = -1;
  Vue drugVue;
  Vue historyVue;

  Window* quantityRow = nullptr;
  Window* quantityField = nullptr;
  Window* doseField = nullptr;
  Window* durationField = nullptr;
  Window* repeatsField = nullptr;
  Window* sigField = nullptr;
  Window* numberField = nullptr;
  Window* zoomButton = nullptr;
  Window* notesField = nullptr;

 protected:
  Window* numberEditor() override { return numberField; }

 private:
  void makeSideViews();
  void registerCallBacks();
  char shownStatus();
  int hasInterval();
};
