/*
 * Numbers the string resources that the administration windows use for their titles, labels and
 * messages.
 */
#pragma once

// String ids of the administration windows' texts (Admin.rc).
namespace text::admin {
// The values must match the entries in Admin.rc; changing one side alone would load a wrong text
// or none.
constexpr int kCardReaderTitle = 463;
constexpr int kRefreshTitle = 465;
constexpr int kLocksmithTitle = 474;
constexpr int kCurrentLocksmith = 8120;
constexpr int kRefreshEnabled = 8121;
constexpr int kRefreshTimeLabel = 8122;
// The numbers 8140 to 8149 before this block belong to the communications setup texts, whose four
// pick-up labels run from 8143 to 8146, so new ids must stay clear of them.
constexpr int kUpgradeRunning = 8160;
constexpr int kUpgradeFound = 8161;
constexpr int kUpgradeNotice = 8162;
constexpr int kUpgradeCopying = 8163;
constexpr int kUpgradeIndexing = 8164;
constexpr int kUpgradeTableOpen = 8165;
constexpr int kUpgradeEdited = 8166;
constexpr int kUpgradeReports = 8167;
constexpr int kUpgradeReportOpen = 8168;
constexpr int kUpgradeFailed = 8169;
constexpr int kUpgradeNotSwapped = 8170;
constexpr int kFeeFilePrompt = 8175;
constexpr int kFeeUpdateTitle = 8176;
constexpr int kFeeAddAll = 8177;
constexpr int kFeeCannotOpen = 8178;
constexpr int kFeeUpdating = 8179;
constexpr int kFeeProcessing = 8180;
constexpr int kFeeDone = 8181;
constexpr int kFeeAddedDesc = 8182;
constexpr int kFeeErrorTitle = 8183;
constexpr int kFeeCounts = 8184;
constexpr int kFeeStoredBeforeError = 8185;
}  // namespace text::admin
