/*
 * Maps each lookup code to everything the dispatcher needs to serve it. A row gives, in order, the
 * code, the action, the list to build, what to ask the document first, how the chosen row is
 * written back, the row field used as text, the window behind Add, whether View is offered, and
 * the laboratory-code mode. Code 0x73, for instance, lists patient codes, puts field 2 of the
 * chosen row in the edit and opens the patient code window on Add. The table is constant and
 * private to this source; the two functions below only hand out pointers into it.
 */
#include "app/reference/LookUpTable.h"

#include <iterator>

namespace {

using A = LookUpAction;
using K = PickListKind;
using W = WriteBack;
using L = LookUpWindow;
using M = LabCodeMode;

// Every lookup code of the program's forms. Codes 0x50 and 0x88 build no
// list (the first has no list in this version, the second picks a date).
const LookUpCode kCodes[] = {
    {0x08, A::kList, K::kObecCode, 0, W::kNone, 0, L::kNone, 0, M::kWholeTable},
    {0x10, A::kList, K::kScheduleGroup, 0, W::kRow, 0, L::kScheduleGroups, 0, M::kWholeTable},
    {0x11, A::kList, K::kScheduleGroup, 0, W::kGeneric, 0, L::kScheduleGroups, 0, M::kWholeTable},
    {0x12, A::kList, K::kDoctorName, 0, W::kDoctorName, 0, L::kNone, 0, M::kWholeTable},
    {0x13, A::kList, K::kDoctorName, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x14, A::kList, K::kSpeciality, 0, W::kText, 1, L::kNone, 0, M::kWholeTable},
    {0x15, A::kList, K::kExplanatoryCode, 0, W::kNone, 0, L::kNone, 0, M::kWholeTable},
    {0x16, A::kList, K::kReappt, 0, W::kGeneric, 0, L::kReapptCodes, 0, M::kWholeTable},
    {0x17, A::kList, K::kReappt, 0, W::kText, 2, L::kReapptCodes, 0, M::kWholeTable},
    {0x18, A::kList, K::kEncounter, kAskNode, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x20, A::kList, K::kEncounter, kAskNode, W::kText, 2, L::kNone, 0, M::kWholeTable},
    {0x21, A::kList, K::kCpp, kAskNode, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x22, A::kList, K::kCpp, kAskNode, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x23, A::kList, K::kRefer, 0, W::kRow, 0, L::kReferringDoctors, 0, M::kWholeTable},
    {0x24, A::kList, K::kDiagCode, 0, W::kRow, 0, L::kDiagCodes, 0, M::kWholeTable},
    {0x25, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x26, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x27, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x28, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x30, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x31, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x32, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x33, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x34, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x35, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x36, A::kList, K::kDefault, kAskNode | kAskTarget, W::kTextEmpty, 3, L::kDefaults, 0, M::kWholeTable},
    {0x37, A::kList, K::kDefault, kAskNode | kAskTarget, W::kRow, 0, L::kDefaults, 0, M::kWholeTable},
    {0x38, A::kList, K::kDefault, kAskNode | kAskTarget, W::kRow, 0, L::kDefaults, 0, M::kWholeTable},
    {0x40, A::kList, K::kDefault, kAskNode | kAskTarget, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x41, A::kList, K::kPatientInsurer, kAskNode, W::kInsurerRow, 0, L::kNone, 0, M::kWholeTable},
    {0x42, A::kList, K::kPatientInsurer, kAskNode, W::kInsurerGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x43, A::kList, K::kPatient, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x44, A::kList, K::kReport, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x45, A::kList, K::kAddress, 0, W::kRow, 0, L::kAddresses, 0, M::kWholeTable},
    {0x46, A::kList, K::kAddress, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x47, A::kList, K::kAvailableTimes, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x48, A::kList, K::kRefer, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x50, A::kNotImplemented, K::kObecCode, 0, W::kNone, 0, L::kNone, 0, M::kWholeTable},
    {0x51, A::kList, K::kInsurer, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x52, A::kList, K::kInsurer, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x53, A::kList, K::kSuperCode, 0, W::kRow, 0, L::kSuperCodes, 1, M::kWholeTable},
    {0x54, A::kList, K::kSuperCode, 0, W::kGeneric, 0, L::kSuperCodes, 0, M::kWholeTable},
    {0x55, A::kList, K::kEncounterRecord, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x56, A::kList, K::kDrug, 0, W::kGeneric, 0, L::kDrugCodes, 0, M::kWholeTable},
    {0x57, A::kList, K::kFrequency, 0, W::kTextRow, 1, L::kNone, 0, M::kWholeTable},
    {0x58, A::kList, K::kPrescription, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x60, A::kList, K::kLabRequisition, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x61, A::kList, K::kLabReport, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x62, A::kList, K::kDoctorLab, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x63, A::kList, K::kLab, 0, W::kRow, 0, L::kNone, 0, M::kWholeTable},
    {0x64, A::kList, K::kLabCode, 0, W::kGeneric, 0, L::kLabCodes, 0, M::kWholeTable},
    {0x65, A::kList, K::kLabCode, 0, W::kTextEmpty, 1, L::kLabCodes, 0, M::kGroup00},
    {0x66, A::kList, K::kLabCode, kAskNode, W::kLabTest, 0, L::kNone, 0, M::kDocumentGroup},
    {0x67, A::kList, K::kFeeCode, 0, W::kTextEmpty, 1, L::kFeeCodes, 0, M::kWholeTable},
    {0x68, A::kList, K::kDiagCode, 0, W::kTextEmpty, 1, L::kDiagCodes, 0, M::kWholeTable},
    {0x70, A::kList, K::kHospital, 0, W::kGeneric, 0, L::kHospitals, 0, M::kWholeTable},
    {0x71, A::kList, K::kRefer, 0, W::kGeneric, 0, L::kReferringDoctors, 0, M::kWholeTable},
    {0x72, A::kList, K::kProvince, 0, W::kTextEmpty, 1, L::kNone, 0, M::kWholeTable},
    {0x73, A::kList, K::kPatientCode, 0, W::kText, 2, L::kPatientCodes, 0, M::kWholeTable},
    {0x74, A::kList, K::kPatientCode, 0, W::kText, 2, L::kPatientCodes, 0, M::kWholeTable},
    {0x75, A::kList, K::kPatientCode, 0, W::kText, 2, L::kPatientCodes, 0, M::kWholeTable},
    {0x76, A::kList, K::kPatientCode, 0, W::kGeneric, 0, L::kPatientCodes, 0, M::kWholeTable},
    {0x77, A::kList, K::kPatient, 0, W::kGeneric, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x78, A::kList, K::kPatientChart, 0, W::kGenericReload, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x80, A::kList, K::kPatientPostal, 0, W::kGenericReload, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x81, A::kList, K::kPatientPhone, 0, W::kGenericReload, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x82, A::kList, K::kPatientHealthNo, 0, W::kGenericReload, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x83, A::kList, K::kPatient, 0, W::kGenericReload, 0, L::kPatientInfo, 0, M::kWholeTable},
    {0x84, A::kList, K::kPatientClaim, 0, W::kGeneric, 0, L::kNone, 0, M::kWholeTable},
    {0x85, A::kList, K::kFeeCode, 0, W::kGeneric, 0, L::kFeeCodes, 0, M::kWholeTable},
    {0x86, A::kList, K::kDoctor, 0, W::kBillingDoctor, 0, L::kNone, 0, M::kWholeTable},
    {0x87, A::kList, K::kDiagCode, 0, W::kGeneric, 0, L::kDiagCodes, 0, M::kWholeTable},
    {0x88, A::kCalendar, K::kObecCode, 0, W::kNone, 0, L::kNone, 0, M::kWholeTable},
};

}  // namespace

// Scans the rows in order and returns the first match, so a second row with the same code would
// never be reached. Codes have to fit in one byte, since the dispatcher cuts them from the top
// byte of a field's style, and 0 must stay unused because it is what a field without a lookup
// yields. For 0x64 the result is the laboratory code row with the generic write-back; 0x19 has no
// row.
const LookUpCode* findLookUpCode(int code) {
  for (const LookUpCode& c : kCodes) {
    // The address points into the static table and not at a copy, because the loop variable is a
    // reference. It therefore stays valid for the whole run, which lets the dispatcher keep a
    // reference to the entry while the list is open.
    if (c.code == code) return &c;
  }
  // Null is a normal answer that callers must test before reading the entry; the dispatcher turns
  // it into a beep.
  return nullptr;
}

// Gives the whole table for callers that walk it, with the number of rows in count. There is no
// end marker, so valid positions run from 0 to count - 1. The rows belong to this table: they are
// const and must not be freed.
const LookUpCode* lookUpCodes(int& count) {
  // The count comes from the array itself, so a row added above is included without a second
  // number to keep in step.
  count = static_cast<int>(std::size(kCodes));
  return kCodes;
}
