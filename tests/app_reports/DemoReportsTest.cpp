/*
 * Runs reports of the demo practice's REPORT table through a queue and searches the text they
 * write. The printing tests call the fixture's run(), which deletes the old output file, answers
 * the print options dialog, adds one job, advances the clock until the queue is empty and returns
 * the file's contents. Batch stamps and claim counts are first read from the same demo tables, so
 * no fixed figures for them are kept here. Rows a test adds must be in the tables before run() is
 * called, because the job finishes inside it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/schedule/DailyScheduleSummaryWindow.h"
#include "schema/Columns.h"
#include "tests/app_reports/DemoReportFixtures.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

using DemoReports = kvo::test::DemoReportRuns;

}  // namespace

TEST_F(DemoReports, TheDemoPracticeHasItsReportsAndTheirTemplates) {
  std::set<std::string> rows;
  for (Record& r : d.rows(tbl::kReport)) {
    // Number, description and template make one key, so a row with the right description but
    // another template counts as missing.
    rows.insert(DocumentHarness::str(r, col::report::kDocu) + " " + DocumentHarness::str(r, col::report::kDescriptio) +
                " " + DocumentHarness::str(r, col::report::kTemplate));
    // SetUp strips the trailing backslash from data, so the separator is written here. The row
    // holds the bare template name: CLAIMDR is looked for as RPT\CLAIMDR.RPT.
    EXPECT_TRUE(std::ifstream(data + "\\RPT\\" + DocumentHarness::str(r, col::report::kTemplate) + ".RPT").good());
  }
  // Only these four rows are required; further rows in the table do not fail the test.
  for (const char* row : {"10000 Claims by Doctor CLAIMDR", "10000 Patient List PATLIST", "31000 Batch Report BATCHRPT",
                          "20700 Daily Schedule DAYSCHED"}) {
    EXPECT_EQ(rows.count(row), 1u) << row;
  }
}

// The batch report lists exactly the claims of the batch it is given, with
// both parameter sets the end of an M.O.H. run hands it.
TEST_F(DemoReports, TheBatchReportPrintsTheClaimsOfItsBatch) {
  std::string stamp;
  int claims = 0;
  for (Record& c : d.rows(tbl::kClaim)) {
    const std::string batch = DocumentHarness::str(c, col::claim::kBatchref);
    // The first non-empty batch reference becomes the batch under test. It is set before the
    // comparison below, so its own row is counted, and the rows passed earlier had no reference,
    // so none of the batch is missed.
    if (stamp.empty() && !batch.empty()) stamp = batch;
    if (!stamp.empty() && batch == stamp) ++claims;
  }
  ASSERT_FALSE(stamp.empty()) << "the demo practice has batched claims";
  const std::string total = "Batch total: " + std::to_string(claims) + (claims == 1 ? " claim" : " claims");
  for (const char* mark : {"", "C"}) {
    const std::string text = run("31000", "Batch Report", {stamp, mark});
    EXPECT_NE(text.find("BATCH REPORT"), std::string::npos) << text;
    EXPECT_NE(text.find("Batch " + stamp), std::string::npos);
    // For the empty mark, *mark is the terminating null, so the phrase must be absent; for "C" it
    // must be present.
    EXPECT_EQ(text.find("corrected claims") != std::string::npos, *mark == 'C') << text;
    EXPECT_NE(text.find(total), std::string::npos) << text;
  }
}

// A claim the run held back is listed under its doctor with its reason, as
// the batch engine leaves it in the report scratch table, and stays out of
// the totals.
TEST_F(DemoReports, TheBatchReportListsTheClaimsHeldBackWithTheirReasons) {
  std::string stamp;
  std::string heldKey;
  std::string heldNo;
  int claims = 0;
  for (Record& c : d.rows(tbl::kClaim)) {
    const std::string batch = DocumentHarness::str(c, col::claim::kBatchref);
    if (stamp.empty() && !batch.empty()) stamp = batch;
    if (!stamp.empty() && batch == stamp) ++claims;
    // The held claim has no batch reference, so it is never among those counted in claims.
    if (heldKey.empty() && batch.empty() && DocumentHarness::str(c, col::claim::kStatus) == "C") {
      heldKey = DocumentHarness::str(c, col::claim::kClaimkey);
      heldNo = DocumentHarness::str(c, col::claim::kClaimno);
    }
  }
  ASSERT_FALSE(stamp.empty());
  ASSERT_FALSE(heldKey.empty()) << "the demo practice has a completed claim";
  namespace rc = col::rptdump;
  // The reason is split after 40 characters over two fields, in the middle of "of". The report has
  // to join them without a gap to print "number of services".
  d.addRow(tbl::kRptdump, {{rc::kKey, heldKey},
                           {rc::kRunid, stamp},
                           {rc::kReason1, "fee not a whole multiple of the number o"},
                           {rc::kReason2, "f services"},
                           {rc::kDate, "20240315"}});
  // This row belongs to another run and has no claim key; its text must not reach the print.
  d.addRow(tbl::kRptdump, {{rc::kRunid, "0000000001"}, {rc::kReason1, "item without a service code"}});
  const std::string text = run("31000", "Batch Report", {stamp, ""});
  // The leading line feed ties the claim number to the start of a line, so the same digits
  // elsewhere do not match.
  const std::size_t line = text.find("\n" + heldNo + " ");
  ASSERT_NE(line, std::string::npos) << text;
  // Takes the text after that line feed up to the next one. If the line is the last, find returns
  // npos and substr stops at the end of the text.
  const std::string heldLine = text.substr(line + 1, text.find('\n', line + 1) - line - 1);
  const std::string reason = "fee not a whole multiple of the number of services";
  // The reason has to start at offset 45, counted from 0; text after it on the line is not
  // compared.
  EXPECT_EQ(heldLine.compare(45, reason.size(), reason), 0) << "in place of the health number and amount: " << heldLine;
  EXPECT_NE(text.find("Held back, not in the batch:"), std::string::npos) << text;
  EXPECT_NE(text.find("Batch total: " + std::to_string(claims) + (claims == 1 ? " claim" : " claims") +
                      "; 1 held back"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("item without a service code"), std::string::npos) << "another batch's row";
}

// Every report of the demo practice runs with the parameters its callers
// hand it: the Reports/Queries window's eight, the batch window's two.
TEST_F(DemoReports, EveryDemoReportRunsWithItsCallersParameters) {
  const std::vector<std::string> reportsWindow = {"20240101", "20241231", "", "0000000000", "", "", "", ""};
  for (Record& r : d.rows(tbl::kReport)) {
    const std::string docu = DocumentHarness::str(r, col::report::kDocu);
    const std::string description = DocumentHarness::str(r, col::report::kDescriptio);
    const std::vector<std::string> daily = {"20240315", "20240315", "0000000001", "", "", "", "012345"};
    // Document 31000 gets two parameters, 20700 gets seven, and other numbers fall through to the
    // eight of the Reports/Queries window.
    const std::vector<std::string> parameters = docu == "31000"   ? std::vector<std::string>{"0000000001", "C"}
                                                : docu == "20700" ? daily
                                                                  : reportsWindow;
    const std::string text = run(docu.c_str(), description.c_str(), parameters);
    // run() deletes the output file first, so text left by the previous report cannot satisfy
    // this.
    EXPECT_FALSE(text.empty()) << description;
  }
}

TEST_F(DemoReports, TheClaimsByDoctorReportRunsFromItsRow) {
  const std::string text = run("10000", "Claims by Doctor", {"20240101", "20241231"});
  EXPECT_NE(text.find("CLAIMS BY DOCTOR"), std::string::npos) << text;
  EXPECT_NE(text.find("Grand total: "), std::string::npos);
}

// Print on the daily schedule summary: the rows it copies under a new run
// number, printed by the demo practice's daily schedule report.
TEST_F(DemoReports, TheDailyScheduleReportPrintsTheSummarysRows) {
  Record logOn;
  for (Record& r : d.rows(tbl::kDoctor)) {
    // Keeps the first doctor row; once logOn is filled, later rows are passed over.
    if (logOn.isBlank()) logOn = r;
  }
  d.frame().doctor = logOn;
  d.frame().doctorHoursRecord(logOn.getString(col::doctor::kProvider), 1);
  Record blank;
  auto* summary = d.open<DailyScheduleSummaryWindow>(blank, 0);
  // The summary fills itself after opening, so its parameters are taken only when no refresh is
  // pending.
  ASSERT_TRUE(d.gui().pumpUntil([summary] { return !summary->refreshPending(); }));
  List parameters = summary->reportRecords();
  const std::string text = run("20700", "Daily Schedule", parameters);
  EXPECT_NE(text.find("DAILY SCHEDULE"), std::string::npos) << text;
  EXPECT_NE(text.find("15-MAR-2024"), std::string::npos) << text;
  EXPECT_NE(text.find("08:15    1   15       30 C "), std::string::npos) << text;
  EXPECT_NE(text.find("12:00    1   15       45   Blocked : PHARMACY"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n10:00 "), std::string::npos) << text;
}
