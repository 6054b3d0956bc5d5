#pragma once

// Record fields of a laboratory requisition: the requisition document's
// record, which the lists, the batch-file sender and the laboratory
// plug-ins share. Fields 1-27 are the patient header
// (schema/PatientHeaderLayout.h).
// Only constants live here: it is part of the plug-in interface.
namespace labreq {
constexpr int kKey = 0;
constexpr int kPatient = 28;
constexpr int kDoctor = 29;
constexpr int kRefer = 30;
constexpr int kLab = 31;
constexpr int kCrossKey = 32;
constexpr int kDate = 33;
constexpr int kStatus = 34;
constexpr int kNumber = 35;
constexpr int kNote = 36;
constexpr int kStampDate = 37;
constexpr int kStampTime = 38;
constexpr int kProvider = 39;
constexpr int kAccount = 40;
constexpr int kPlugin = 41;
constexpr int kCodeTable = 42;
constexpr int kReported = 43;
constexpr int kCpp = 44;
// The doctor's, the referring doctor's and the laboratory's columns shown.
constexpr int kDoctorSurname = 45;
constexpr int kDoctorFirstName = 46;
constexpr int kGroup = 47;
constexpr int kDoctorAlias = 48;
constexpr int kReferSurname = 49;
constexpr int kReferProvider = 50;
constexpr int kLabKey = 51;
constexpr int kLabName = 52;
constexpr int kLabCodeTable = 53;
// The requisition's cross-reference row, written with it.
constexpr int kCrossRowKey = 54;
constexpr int kCrossPatient = 55;
constexpr int kCrossDoctor = 56;
constexpr int kCrossItem = 57;
constexpr int kCrossDate = 58;
constexpr int kCrossIsReport = 59;
constexpr int kCrossNumber = 60;
constexpr int kCrossState = 61;
// The patient's address (shown, not written) and referring doctor.
constexpr int kAddress1 = 62;
constexpr int kCity = 63;
constexpr int kAddress2 = 64;
constexpr int kAddressProvince = 65;
constexpr int kPostalCode = 66;
constexpr int kPatientRefer = 67;
constexpr int kFieldCount = 68;
}  // namespace labreq

// The requisition's status letters, in the order of the lists' states 0-5.
namespace labstatus {
constexpr char kCompleted = 'C';
constexpr char kIncomplete = 'I';
constexpr char kPrinted = 'P';
constexpr char kSent = 'T';
constexpr char kReported = 'R';
constexpr char kArchived = 'A';
constexpr char kLetters[] = "CIPTRA";
}  // namespace labstatus

// Record fields of a requested test: LABREQTE column n is record field n + 2,
// except the key in field 0.
namespace labtest {
constexpr int kKey = 0;
constexpr int kFieldOffset = 2;
constexpr int kRequisition = 3;
constexpr int kTestCode = 4;
constexpr int kFeeCode = 5;
constexpr int kBox = 6;
constexpr int kDescription = 7;
constexpr int kChosen = 8;
constexpr int kFirstFlag = 9;
constexpr int kFirstCode = 13;
constexpr int kDone = 17;
constexpr int kSequence = 18;
constexpr int kFlagCount = 4;
constexpr int kCodeCount = 4;
// A grid row's box number.
constexpr char kGridBox[] = "00";
}  // namespace labtest

// The batch record the sender hands to a plug-in's header and footer.
namespace labbatch {
constexpr int kName = 1;
constexpr int kHandle = 2;
constexpr int kPosition = 3;
}  // namespace labbatch
