#pragma once

#include "app/patients/PatientDoc.h"

// The base of every list window that shows one patient's rows under that
// patient's header: the upper part is a complete patient form on PATIENT
// in name order, the grid below it follows the form to each patient shown.
// A subclass keys its grid by the patient through grid record field 1 in
// node fragment 0, or points the grid itself in beforeShowRecord.
class PatientSubList : public PatientDoc {
 public:
  PatientSubList(int titleId, int sideBarItem, Record& initial, int hidden, const Rect& size);

  int helpContext() override { return 40; }
  void beforeShowRecord(Event& e) override;
  void statusText(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // The patient key of the form's record, or the key that no row carries
  // when the form shows a new patient, so that the grid is empty.
  String shownPatientKey();
};
