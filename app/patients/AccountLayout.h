#pragma once

// Record fields of the three account layouts: the claim layout shared by the
// claim document and the applier, the payment layout shared by the cash
// receipt and the applier, and the service-item layout. Fields past the
// primary table's hold the joined tables' columns.
namespace claimRec {
constexpr int kKey = 0;
constexpr int kPatientKey = 1;    // PATIENT.PATKEY
constexpr int kHealthNumber = 5;  // PATIENT.HEALTHNO
constexpr int kPatkey = 28;
constexpr int kDoctor = 29;
constexpr int kPayer = 30;
constexpr int kAccount = 31;
constexpr int kStmtkey = 36;
constexpr int kClaimDate = 37;
constexpr int kStatus = 41;
constexpr int kPayprog = 42;
constexpr int kClaimNumber = 48;
constexpr int kPaid = 50;
constexpr int kAmount = 52;
constexpr int kAdjust = 53;
constexpr int kProvider = 71;  // DOCTOR.PROVIDER of the claim's doctor
constexpr int kStatementKey = 81;
constexpr int kStatementAmount = 91;
constexpr int kStatementPaid = 92;
constexpr int kStatementAdjust = 93;
}  // namespace claimRec

namespace paymentRec {
constexpr int kKey = 0;
constexpr int kPatientKey = 1;
constexpr int kHealthNumber = 5;
constexpr int kPatkey = 28;
constexpr int kDoctor = 29;
constexpr int kPayer = 30;
constexpr int kAccount = 31;
constexpr int kStmtkey = 32;
constexpr int kProvider = 33;
constexpr int kPayDate = 34;
constexpr int kRefno = 36;
constexpr int kAmount = 37;
constexpr int kApplied = 38;
constexpr int kNote = 39;
constexpr int kManual = 40;
constexpr int kStatementKey = 46;
constexpr int kStatementAmount = 56;
constexpr int kStatementApplied = 57;
}  // namespace paymentRec

namespace itemRec {
constexpr int kKey = 0;
constexpr int kClaimkey = 3;
constexpr int kRflag = 9;
constexpr int kFeeSub = 16;
constexpr int kFeePaid = 17;
constexpr int kRaDate = 18;
}  // namespace itemRec

// Payer keys and payment programs of the accounts.
namespace payer {
constexpr const char* kMinistry = "0000000000";
constexpr const char* kPrivate = "9999999999";
constexpr long kProgramPrivate = 3;
constexpr long kProgramInsured = 4;
}  // namespace payer
