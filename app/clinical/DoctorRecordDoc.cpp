/*
 * Ties editing and deleting a record to isChangeable, which the concrete record class supplies
 * along with the number edit that Find focuses.
 */
#include "app/clinical/DoctorRecordDoc.h"

#include <cstdint>

#include "framework/core/Window.h"

DoctorRecordDoc::DoctorRecordDoc(const Rect& size, int titleId, int panel, int item, Record& initial, int hidden,
                                 int cpp)
    : PatientDoc(size, titleId, panel, item, initial, hidden), cppField(cpp) {}

void DoctorRecordDoc::okEdit(Event& e) { e.handled = static_cast<std::int16_t>(isChangeable()); }

// The flag runs the other way from okEdit: a changeable record leaves 0 here and 1 there.
void DoctorRecordDoc::okDelete(Event& e) { e.handled = isChangeable() ? 0 : 1; }

void DoctorRecordDoc::okCpp(Event& e) { e.handled = 1; }

void DoctorRecordDoc::cpp(Event& e) {
  cppRecord(cppField);
  e.handled = 1;
}

void DoctorRecordDoc::find(Event& e) {
  if (Window* number = numberEditor()) number->setFocus();
  DataDocument::find(e);
}
