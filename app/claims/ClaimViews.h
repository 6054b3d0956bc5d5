#pragma once

#include "framework/core/List.h"
#include "framework/data/Vue.h"

// The views of the claim document, as link lists over the claim layout and
// the item layout (app/claims/ClaimLayout.h).
namespace claimviews {

// Table positions of the claim view.
namespace table {
constexpr int kClaim = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kRefer = 3;
constexpr int kHospital = 4;
constexpr int kAccountHolder = 5;
constexpr int kStatementItem = 6;
constexpr int kInsurer = 7;
}  // namespace table

// The claim view's tables, in their positions.
void claimTables(List& paths);
// The claim view after the patient header's links: the claim with its
// doctor, referring doctor, hospital, account holder, statement item and
// insurer. Every write copies the claim into its statement item, so the
// payer statement always shows the claim as stored. dupChart: chart
// numbers need not be unique.
void claimLinks(List& links, int dupChart);
// The item grid's view over SERVICE.
void itemLinks(List& links);

// The claims of a doctor (tag DOCTOR, node fragment 1) or of a patient (tag
// PATIENT, node fragment 0), for a new claim's defaults.
void makeClaimHistoryView(Vue& view);
// SERVICE rows with their doctor's provider number: the items of a claim
// (tag CLAIMKEY, node fragment 0) or a patient's services of one fee code.
void makeServiceHistoryView(Vue& view);
// DEFAULT rows: a location's default text.
void makeDefaultTextView(Vue& view);
// DIAGCODE rows by code.
void makeDiagCodeView(Vue& view);
// The doctors of one provider number (node fragment 0), for the split bill.
void makeDoctorView(Vue& view);
// FEECODE rows by code, their fields numbered as the fee computation reads
// them (kvo::claims::feeCodeRecordField).
void makeFeeCodeView(Vue& view);
// PATIENT rows by key with their memo (kPatientMemoField).
constexpr int kPatientMemoField = 44;
void makePatientMemoView(Vue& view);
// SUPERCOD rows by code.
void makeSuperCodeView(Vue& view);

}  // namespace claimviews
