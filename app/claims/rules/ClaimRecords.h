#pragma once

#include <cstdint>
#include <string>

#include "app/claims/ClaimLayout.h"

// What the fee computation and the billing rules read of a claim, as plain
// values: the claim document fills them from its claim record, its item
// buffer, the patient and the service history view, so the rules need no
// window and no table.
namespace kvo::claims {

// The framework's day numbers (Julian Day Numbers); this one means no date.
constexpr std::int32_t kBlankDay = 1721425;

// The claim header as the rules read it.
struct ClaimHeader {
  std::string claimKey;        // CLAIM.CLAIMKEY; empty while the claim is new
  std::string patientKey;      // CLAIM.PATKEY
  std::string providerNumber;  // DOCTOR.PROVIDER of the claim's doctor
  std::int32_t admitDate = kBlankDay;
  int payProgram = payprogram::kHealthPlan;  // CLAIM.PAYPROG
  bool manualReview = false;     // the "Manual Review" box
  std::string manualReviewNote;  // CLAIM.MANUALNOTE
};

// One service item of the claim, or the grid row being edited. Texts are the
// record's (or the cells') texts as they stand; the item buffer's order is
// the claim's item order.
struct ClaimItem {
  std::string itemKey;  // SERVICE.ITEMKEY; empty until the buffer is committed
  std::string feeCode;  // "Fee"
  std::string suffix;   // "S"
  std::string diagCode;  // "Diag"
  std::string units;    // "#"
  std::string percent;  // "%", hundredths of a percent once read
  std::string feeSubmitted;  // "Invoice", SERVICE.FEESUB
  std::int32_t serviceDate = kBlankDay;
  bool needDiag = false;  // SERVICE.NEEDDIAG, copied from the fee code
  bool ruleFlag = false;  // SERVICE.RULEFLAG: the fee code carries billing rules
};

// The patient as the age and sex rules read it.
struct PatientFacts {
  std::int32_t birthDate = kBlankDay;
  std::string sex;  // PATIENT.SEX
};

// One earlier service of the patient: a SERVICE row with the provider number
// of its doctor.
struct HistoryRow {
  std::string claimKey;    // SERVICE.CLAIMKEY
  std::string patientKey;  // SERVICE.PATKEY
  std::string feeCode;     // SERVICE.FEECODE
  std::int32_t serviceDate = kBlankDay;
  std::string providerNumber;  // DOCTOR.PROVIDER of the row's doctor
};

}  // namespace kvo::claims
