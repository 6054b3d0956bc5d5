#pragma once

// Record fields of the logged-on doctor's record, the DOCTOR row that the
// frame reads at log-on and hands to every document that asks for it.
namespace logondoctor {
constexpr int kKey = 0;
constexpr int kSurname = 1;
constexpr int kFirstName = 2;
constexpr int kPassword = 3;
constexpr int kProvider = 4;
constexpr int kGroup = 5;
constexpr int kSpecialty = 6;
constexpr int kAlias = 7;
constexpr int kSuffix = 9;
// The dial-up password as the row keeps it (sealed): only whether there is
// one is asked of it here.
constexpr int kDialUpPassword = 10;
// Set: the doctor has no remote access (no dial-up, no mail).
constexpr int kNoRas = 11;
constexpr int kHospital = 12;
constexpr int kDiagCode = 14;
constexpr int kFeeCode = 17;
// The doctor's own folder of the data directory.
constexpr int kFolder = 22;
// Set: a new claim takes the date of the doctor's last claim, not today.
constexpr int kNoDefaultDate = 29;
// Carry nothing over from the patient's last claim.
constexpr int kNoDefaultDiag = 30;
constexpr int kCpp = 31;
constexpr int kFont = 32;
constexpr int kReferByDefault = 33;
constexpr int kHospitalByDefault = 34;
}  // namespace logondoctor
