#pragma once

#include "app/patients/PayerKeys.h"
#include "app/reference/ServiceItemLayout.h"
#include "schema/PatientHeaderLayout.h"

// Record field numbers of claims (the service items' are ServiceItemLayout's).
// Every view over CLAIM or SERVICE, in the claim document and in the Ministry's windows alike,
// numbers its record this way, so a claim's status or an item's fee code is
// the same field wherever it is read. Fields a view does not link stay
// empty in it. Claim fields 28 to 68 hold CLAIM column (field - 27); the
// table's own column names are those of schema/Columns.h (col::claim): the
// paid total kOpen is column PAID, kBatchStamp BATCHREF, kRaStamp RAREF,
// kReviewNote MANUALNOTE, and the item's kRMark is SERVICE column RFLAG.
namespace claimrec {
// The claim's patient.
constexpr int kPatientKey = patientheader::kPatientKey;
constexpr int kSurname = patientheader::kSurname;
constexpr int kFirstName = patientheader::kFirstName;
constexpr int kBirthDate = patientheader::kBirthDate;
constexpr int kHealthNo = patientheader::kHealthNumber;
constexpr int kHealthProvince = patientheader::kCardProvince;
constexpr int kVersionCode = patientheader::kVersion;
constexpr int kPatientSex = patientheader::kSex;
constexpr int kCardExpiry = patientheader::kExpiry;
constexpr int kChartNo = patientheader::kChart;
constexpr int kSubChartNo = patientheader::kSubChart;
constexpr int kPhoneNo = patientheader::kPhone;
constexpr int kBusinessNo = patientheader::kBusinessPhone;
constexpr int kBusinessExt = patientheader::kBusinessExtension;
constexpr int kPatientStatus = patientheader::kStatus;
constexpr int kPatientStatusRef = patientheader::kStatusRef;
constexpr int kObecResponse = patientheader::kEligibility;
constexpr int kPatientEditDate = patientheader::kStampDate;
constexpr int kPatientEditTime = patientheader::kStampTime;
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

// The walks of the claim document: which claims its navigation steps
// through. The number is the CLAIM tag the walk reads (claimWalkTag), and
// each walk's node fragment leads that tag's key.
namespace claimwalk {
constexpr int kByDoctor = 1;         // the logged-on doctor's claims
constexpr int kAll = 2;              // every claim, in the doctor order
constexpr int kByStatus = 3;         // the doctor's claims of one status
constexpr int kByStatusPayer = 4;    // ... of one status and payer
constexpr int kByPatient = 5;        // one patient's claims
constexpr int kByPatientPayer = 6;   // one patient's claims of one payer
constexpr int kByAccount = 7;        // the claims of one private account
}  // namespace claimwalk

// Node fragments of the claim view: the fields that select a walk's claims.
namespace claimnode {
constexpr int kPatient = 0;             // 28
constexpr int kDoctor = 1;              // 29
constexpr int kDoctorStatus = 2;        // 29, 41
constexpr int kDoctorStatusPayer = 3;   // 29, 41, 30
constexpr int kPatientPayer = 4;        // 28, 30
constexpr int kAccount = 5;             // 31
}  // namespace claimnode

// The CLAIM tag a walk reads; the walk over every claim reads the doctor
// order without a node.
constexpr int claimWalkTag(int walk) { return walk == claimwalk::kAll ? claimwalk::kByDoctor : walk; }

// The status letters in the order of the claim lists' status choices.
constexpr char kStatusOfMode[] = {claimstatus::kCompleted, claimstatus::kIncomplete, claimstatus::kError,
                                  claimstatus::kRejected,  claimstatus::kBatched,    claimstatus::kCorrected,
                                  claimstatus::kReconciled, claimstatus::kArchived};

// CLAIM.PAYER of the claims that are not an insurer's.
namespace claimpayer {
constexpr const char* kMinistry = payerkey::kMinistry;
constexpr const char* kPrivate = payerkey::kPrivate;
// A key no claim has: the item grid of a claim not yet saved shows nothing.
constexpr const char* kNoClaim = "9999999999";
}  // namespace claimpayer
