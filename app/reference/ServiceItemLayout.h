#pragma once

// Record field numbers of service items: every view over SERVICE, the
// claim's item grid, the super codes' items and the Ministry's windows
// alike, numbers its record this way.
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
