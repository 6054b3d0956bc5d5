#pragma once

#include "app/patients/PatientDoc.h"

// A record a doctor writes for a patient: an encounter, a prescription, a
// laboratory requisition. It may be edited and deleted only while it is
// changeable, the C.P.P. mark is the record's own, and Find starts on the
// record's number.
class DoctorRecordDoc : public PatientDoc {
 public:
  // cppField: the record's C.P.P. field.
  DoctorRecordDoc(const Rect& size, int titleId, int panel, int item, Record& initial, int hidden, int cppField);

  void okEdit(Event& e) override;
  void okDelete(Event& e) override;
  void okCpp(Event& e) override;
  void cpp(Event& e) override;
  void find(Event& e) override;

  // The shown record may be changed now.
  virtual int isChangeable() = 0;

 protected:
  // The edit of the record's number.
  virtual Window* numberEditor() = 0;

 private:
  int cppField;
};
