#pragma once

// Record fields of the patient header: the PATIENT columns that every
// patient-bound document (patient, insurer, claim, cash receipt, lists)
// joins at the top of its record, whatever its own table. Field 0 is the
// document's own key.
namespace patientheader {
// PATIENT.PATKEY as the header joins it.
constexpr int kPatientKey = 1;
constexpr int kSurname = 2;
constexpr int kFirstName = 3;
constexpr int kBirthDate = 4;
constexpr int kHealthNumber = 5;
constexpr int kCardProvince = 6;
constexpr int kVersion = 7;
constexpr int kSex = 8;
constexpr int kExpiry = 9;
constexpr int kChart = 10;
constexpr int kSubChart = 11;
constexpr int kPhone = 12;
constexpr int kBusinessPhone = 14;
constexpr int kBusinessExtension = 15;
constexpr int kStatus = 16;
constexpr int kStatusRef = 17;
constexpr int kEligibility = 18;
constexpr int kEligibilityDate = 19;
constexpr int kStampDate = 20;
constexpr int kStampTime = 21;
// The age shown beside the birth date (not a column).
constexpr int kAge = 23;
}  // namespace patientheader
