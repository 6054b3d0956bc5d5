/*
 * Names the string-table entries, in two separate runs, that the EDT processor's messages are
 * loaded by; each number must equal its entry in the resource script, so changing one side alone
 * loads another text or none.
 */
#pragma once

// String-table ids of the EDT response processor (app/ministry/Edt.rc).
namespace edttext {
constexpr int kRejected = 1350;
constexpr int kAccepted = 1351;
constexpr int kBatchRejectReason = 1352;
constexpr int kFileRejectReason = 1353;
constexpr int kSummaryTitle = 1354;
constexpr int kSummaryRejected = 1355;
constexpr int kSummaryAccepted = 1356;
constexpr int kSummaryErrors = 1357;
constexpr int kNonQira = 1358;
constexpr int kHeader1 = 1359;
constexpr int kHeader2 = 1360;
constexpr int kHeader3 = 1361;
constexpr int kClaimLine = 1362;
constexpr int kItemLine = 1363;
constexpr int kExplainLine = 1364;
constexpr int kCannotOpen = 4230;
constexpr int kOtherHealthNumber = 4231;
constexpr int kNoRecords = 4232;
constexpr int kNoRecordsEnd = 4233;
constexpr int kSummaryUnread = 4234;
constexpr int kSummaryUnreadEnd = 4235;
}  // namespace edttext
