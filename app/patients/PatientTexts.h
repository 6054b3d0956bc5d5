#pragma once

// String ids of the patients' texts in app/patients/Patients.rc.
namespace texts {

constexpr int kPatientCodeTitle = 6100;

}  // namespace texts
