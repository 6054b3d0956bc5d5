#pragma once

// String ids of the accounts' texts in app/patients/Patients.rc (ids
// 6400-6449, and the payer statement's own).
namespace accounttexts {

constexpr int kPaymentListTitle = 6400;
constexpr int kCashReceiptTitle = 6401;
constexpr int kByDoctor = 6402;
constexpr int kByPatient = 6403;
constexpr int kPayerStatementTitle = 395;
constexpr int kClaimLine = 956;
constexpr int kPaymentLine = 957;

}  // namespace accounttexts
