/*
 * Gives names to the numbers under which the frame's code loads its texts, so each value has to
 * match its entry in the string table.
 */
#pragma once

// Ids of the frame's texts in the program's string table.
namespace str {

constexpr int kHelpFile = 112;

constexpr int kNotImplemented = 1502;
constexpr int kNotImplementedTitle = 1503;
constexpr int kLengthyIndexing = 1504;
constexpr int kIndexing = 1505;
constexpr int kBackupReminder = 1506;
constexpr int kBackupTitle = 1507;
constexpr int kPositionOnBatched = 1508;
constexpr int kArchiveStaleTitle = 1509;
constexpr int kPositionOnFinancial = 1510;
constexpr int kPrepareRaTitle = 1511;
constexpr int kPositionOnBatches = 1512;
constexpr int kUndoBatchTitle = 1513;
constexpr int kUpgradeQuestion = 1514;
constexpr int kUpgradeTitle = 1515;
constexpr int kReportRunning = 1516;
constexpr int kReportRunningTitle = 1517;
constexpr int kDialling = 1518;
constexpr int kDiallingTitle = 1519;
constexpr int kContinueTransfer = 1520;
constexpr int kTransferTitle = 1521;
constexpr int kWeeklyIndexing = 1522;
constexpr int kWeeklyIndexingTitle = 1523;
constexpr int kNoHelpFile = 1524;
// The indexing code puts the table's part directly after this text and after kNotIndexed, so both
// have to read on into it.
constexpr int kIndexingFile = 1526;
constexpr int kNotIndexed = 1527;
// Takes the number left between 1524 and 1526; the list is out of number order here.
constexpr int kHelpTitle = 1525;
constexpr int kRefreshSection = 1528;
constexpr int kRefreshEnable = 1529;
constexpr int kRefreshTime = 1530;

}  // namespace str
