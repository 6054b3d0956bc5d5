#pragma once

// String ids of the code-table windows' texts in app/reference/Reference.rc.
namespace texts {

constexpr int kInsurerTitle = 407;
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

// The key of the WCB insurer row.
constexpr int kWcbInsurerKey = 323;
// What a new row starts with: a referring doctor's speciality and a
// laboratory code's requisition type.
constexpr int kNewSpeciality = 149;
constexpr int kNewRequisitionType = 198;

}  // namespace texts
