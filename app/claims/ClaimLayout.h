#pragma once

// Record field numbers of claims and service items. Every view over CLAIM or
// SERVICE, in the claim document and in the Ministry's windows alike,
// numbers its record this way, so a claim's status or an item's fee code is
// the same field wherever it is read. Fields a view does not link stay
// empty in it.
namespace claimrec {
// The claim's patient.
constexpr int kPatientKey = 1;
constexpr int kSurname = 2;
constexpr int kFirstName = 3;
constexpr int kBirthDate = 4;
constexpr int kHealthNo = 5;
constexpr int kHealthProvince = 6;
constexpr int kVersionCode = 7;
constexpr int kPatientSex = 8;
constexpr int kCardExpiry = 9;
constexpr int kChartNo = 10;
constexpr int kSubChartNo = 11;
constexpr int kPhoneNo = 12;
constexpr int kBusinessNo = 14;
constexpr int kBusinessExt = 15;
constexpr int kPatientStatus = 16;
constexpr int kPatientStatusRef = 17;
constexpr int kObecResponse = 18;
constexpr int kPatientEditDate = 20;
constexpr int kPatientEditTime = 21;
// The claim.
constexpr int kClaimKey = 0;
constexpr int kClaimPatient = 28;
constexpr int kDoctor = 29;
constexpr int kPayer = 30;
constexpr int kAccount = 31;
constexpr int kReferKey = 32;
constexpr int kHospitalKey = 33;
constexpr int kBatchStamp = 34;
constexpr int kRaStamp = 35;
constexpr int kStatementKey = 36;
constexpr int kClaimDate = 37;
constexpr int kAdmitDate = 38;
constexpr int kRaDate = 39;
constexpr int kEntryDate = 40;
constexpr int kStatus = 41;
constexpr int kPayProgram = 42;
constexpr int kStandard = 43;
constexpr int kReferred = 44;
constexpr int kInHospital = 45;
constexpr int kManualReview = 46;
constexpr int kVisitNo = 47;
constexpr int kClaimNo = 48;
constexpr int kMohClaimNo = 49;
constexpr int kOpen = 50;
constexpr int kClaimLogical24 = 51;
constexpr int kAmount = 52;
constexpr int kAdjust = 53;
constexpr int kRaFile = 54;
constexpr int kEditDate = 55;
constexpr int kEditTime = 56;
constexpr int kNote1 = 57;
constexpr int kNote2 = 58;
constexpr int kHistory = 59;
constexpr int kReviewNote = 60;
constexpr int kClaimLogical34 = 61;
constexpr int kErrorCode1 = 62;
constexpr int kErrorCode2 = 63;
constexpr int kErrorCode3 = 64;
constexpr int kErrorCode4 = 65;
constexpr int kErrorCode5 = 66;
constexpr int kEdtError = 67;
constexpr int kEdtDate = 68;
// The claim's doctor, referring doctor and hospital.
constexpr int kDoctorSurname = 69;
constexpr int kDoctorAlias = 70;
constexpr int kDoctorProvider = 71;
constexpr int kReferSurname = 72;
constexpr int kHospitalNo = 73;
// More of the patient: referring doctor, account holder, memo.
constexpr int kPatientReferKey = 74;
constexpr int kPatientPayerKey = 75;
constexpr int kPatientMemo = 76;
constexpr int kAccountSurname = 77;
constexpr int kAccountFirstName = 78;
// The insurer panel.
constexpr int kInsurerColumn2 = 79;
constexpr int kInsurerColumn1 = 80;
// The claim's statement item.
constexpr int kStmtKey = 81;
constexpr int kStmtDoctor = 82;
constexpr int kStmtPatient = 83;
constexpr int kStmtPayer = 84;
constexpr int kStmtAccount = 85;
constexpr int kStmtSourceKey = 86;
constexpr int kStmtProvider = 87;
constexpr int kStmtItemDate = 88;
constexpr int kStmtLogical8 = 89;
constexpr int kStmtRefNo = 90;
constexpr int kStmtAmount = 91;
constexpr int kStmtOpen = 92;
constexpr int kStmtAdjust = 93;
constexpr int kFields = 94;
}  // namespace claimrec

namespace itemrec {
constexpr int kItemKey = 0;
constexpr int kClaimKey = 3;
constexpr int kFeeCode = 4;
constexpr int kSuffix = 5;
constexpr int kDiagCode = 6;
constexpr int kUnits = 7;
constexpr int kPercent = 8;
constexpr int kRMark = 9;
constexpr int kNeedRefer = 10;
constexpr int kNeedHosp = 11;
constexpr int kNeedAdmit = 12;
constexpr int kNeedDiag = 13;
constexpr int kPatientKey = 14;
constexpr int kServiceDate = 15;
constexpr int kFeeSubmitted = 16;
constexpr int kFeePaid = 17;
constexpr int kRaDate = 18;
constexpr int kExplCode = 19;
constexpr int kPayProgram = 20;
constexpr int kDoctor = 21;
constexpr int kEntryDate = 22;
constexpr int kRuleFlag = 23;
constexpr int kEdtExplain = 24;
constexpr int kEdtError1 = 25;
constexpr int kEdtError2 = 26;
constexpr int kEdtError3 = 27;
constexpr int kEdtError4 = 28;
constexpr int kEdtError5 = 29;
// The provider number of the item's doctor, in the service history view.
constexpr int kDoctorProvider = 30;
constexpr int kFields = 31;
}  // namespace itemrec

// Claim status letters.
namespace claimstatus {
constexpr char kCompleted = 'C';
constexpr char kIncomplete = 'I';
constexpr char kError = 'X';
constexpr char kRejected = 'R';
constexpr char kBatched = 'T';
constexpr char kCorrected = 'O';
constexpr char kReconciled = 'E';
constexpr char kArchived = 'A';
}  // namespace claimstatus

// CLAIM.PAYPROG.
namespace payprogram {
constexpr int kHealthPlan = 0;
constexpr int kWorkplace = 1;
constexpr int kReciprocal = 2;
constexpr int kPrivate = 3;
constexpr int kInsured = 4;
}  // namespace payprogram
