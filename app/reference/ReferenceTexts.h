#pragma once

// String ids of the code-table windows' texts in app/reference/Reference.rc.
namespace texts {

constexpr int kInsurerTitle = 407;
constexpr int kDoctorTitle = 455;
constexpr int kFeeCodeTitle = 459;
constexpr int kDoctorHoursTitle = 1096;
constexpr int kReferringDoctorTitle = 456;
constexpr int kHospitalTitle = 457;
constexpr int kDiagCodeTitle = 458;
constexpr int kAddressTitle = 471;
constexpr int kLabCodeTitle = 733;
constexpr int kDefaultTitle = 1206;

constexpr int kReferrerHasClaims = 484;
constexpr int kReferrerHasPatients = 485;
constexpr int kHospitalHasClaims = 486;
constexpr int kInsurerHasClaims = 504;
constexpr int kWcbNotDeletable = 505;
constexpr int kDoctorNumberLength = 820;
constexpr int kDialUpUnreadable = 840;
constexpr int kDialUpUnreadableTitle = 841;

// The key of the WCB insurer row.
constexpr int kWcbInsurerKey = 323;
// What a new row starts with: a referring doctor's speciality and a
// laboratory code's requisition type.
constexpr int kNewSpeciality = 149;
constexpr int kNewRequisitionType = 198;
// A new fee code's amounts, base units and premium.
constexpr int kNewAmount = 240;
constexpr int kNewBaseUnits = 239;
constexpr int kNewPremium = 241;
// A new billing doctor's group, payee and suffix (its specialty is
// kNewSpeciality), and the mark of the doctor's default laboratory.
constexpr int kNoGroup = 148;
constexpr int kNewPayee = 150;
constexpr int kNewSuffix = 151;
constexpr int kDefaultLabMark = 147;
// The slot and appointment length of a new doctor's office hours.
constexpr int kNewSlotLength = 298;
// The doctor key of no doctor: the laboratory grid of a blank record.
constexpr int kNoDoctorKey = 66;

}  // namespace texts
