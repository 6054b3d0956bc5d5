#pragma once

#include "app/patients/PayerKeys.h"
#include "schema/PatientHeaderLayout.h"

// Record fields of the payment layout, shared by the cash receipt, the
// payment applier and the support operations. Fields past the payment's own
// hold the joined tables' columns.
namespace paymentrec {
constexpr int kPaymentKey = 0;
constexpr int kPatientKey = patientheader::kPatientKey;
constexpr int kHealthNo = patientheader::kHealthNumber;
constexpr int kPaymentPatient = 28;
constexpr int kDoctor = 29;
constexpr int kPayer = 30;
constexpr int kAccount = 31;
constexpr int kStatementKey = 32;
constexpr int kProvider = 33;
constexpr int kPayDate = 34;
constexpr int kLogical8 = 35;
constexpr int kRefNo = 36;
constexpr int kAmount = 37;
constexpr int kApplied = 38;
constexpr int kNote = 39;
constexpr int kManual = 40;
constexpr int kStampDate = 41;
constexpr int kStampTime = 42;
// The payment's statement item.
constexpr int kStmtKey = 46;
constexpr int kStmtAmount = 56;
constexpr int kStmtApplied = 57;
}  // namespace paymentrec
