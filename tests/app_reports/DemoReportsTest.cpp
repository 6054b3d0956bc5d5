#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/documents/PrintOptionsDialog.h"
#include "app/documents/ReportQueue.h"
#include "framework/core/Qel.h"
#include "framework/services/ReportBeep.h"
#include "framework/services/ReportWrapper.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

DocumentHarness::Options demo() {
  DocumentHarness::Options o;
  o.demo = true;
  return o;
}

void noSound() {}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The demo practice's own reports, run through the queue to a file chosen
// in the print options.
class DemoReports : public ::testing::Test {
 protected:
  void SetUp() override {
    data = d.dataDirectory();
    if (!data.empty() && data.back() == '\\') data.pop_back();
    savedData = *Qel::pStringData;
    *Qel::pStringData = String(data.c_str());
    savedSound = ReportBeep::pSound;
    ReportBeep::pSound = &noSound;
    queue.open(String(d.tablePath(tbl::kReport).c_str()));
  }
  void TearDown() override {
    d.gui().advanceClock(3000);
    ReportBeep::pSound = savedSound;
    *Qel::pStringData = savedData;
  }

  // Runs the REPORT row's report with the parameter texts into a file.
  std::string run(const char* docu, const char* description, const std::vector<std::string>& parameters) {
    const std::string out = data + "\\OUT.TXT";
    DeleteFileA(out.c_str());
    d.gui().answerModal([out](Window* w) {
      auto* dialog = dynamic_cast<PrintOptionsDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->fileEdit->setWindowText(out.c_str());
      PostMessageA(dialog->hWnd, WM_COMMAND, MAKEWPARAM(PrintOptionsDialog::kCommandOk, 0), 0);
    });
    queue.addJob(String(docu), String(description), queue.newRequestId(), 0);
    List values(1);
    for (const std::string& p : parameters) values.insert(new String(p.c_str()));
    queue.setJobParameters(values);
    queue.arm();
    for (int i = 0; i < 400 && !(queue.jobs.empty() && !queue.wrapper); ++i) {
      d.gui().advanceClock(50);
      d.gui().pumpPending();
    }
    EXPECT_EQ(d.answersLeft(), 0);
    return readFile(out);
  }

  DocumentHarness d{demo()};
  ReportQueue queue;
  std::string data;
  String savedData;
  void (*savedSound)() = nullptr;
};

}  // namespace

TEST_F(DemoReports, TheDemoPracticeHasItsReportsAndTheirTemplates) {
  std::set<std::string> rows;
  for (Record& r : d.rows(tbl::kReport)) {
    rows.insert(DocumentHarness::str(r, col::report::kDocu) + " " + DocumentHarness::str(r, col::report::kDescriptio) +
                " " + DocumentHarness::str(r, col::report::kTemplate));
    EXPECT_TRUE(std::ifstream(data + "\\RPT\\" + DocumentHarness::str(r, col::report::kTemplate) + ".RPT").good());
  }
  EXPECT_EQ(rows, (std::set<std::string>{"10000 Claims by Doctor CLAIMDR", "10000 Patient List PATLIST",
                                         "31000 Batch Report BATCHRPT"}));
}

// The batch report lists exactly the claims of the batch it is given, with
// both parameter sets the end of an M.O.H. run hands it.
TEST_F(DemoReports, TheBatchReportPrintsTheClaimsOfItsBatch) {
  std::string stamp;
  int claims = 0;
  for (Record& c : d.rows(tbl::kClaim)) {
    const std::string batch = DocumentHarness::str(c, col::claim::kBatchref);
    if (stamp.empty() && !batch.empty()) stamp = batch;
    if (!stamp.empty() && batch == stamp) ++claims;
  }
  ASSERT_FALSE(stamp.empty()) << "the demo practice has batched claims";
  const std::string total = "Batch total: " + std::to_string(claims) + (claims == 1 ? " claim" : " claims");
  for (const char* mark : {"", "C"}) {
    const std::string text = run("31000", "Batch Report", {stamp, mark});
    EXPECT_NE(text.find("BATCH REPORT"), std::string::npos) << text;
    EXPECT_NE(text.find("Batch " + stamp), std::string::npos);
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
    if (heldKey.empty() && batch.empty() && DocumentHarness::str(c, col::claim::kStatus) == "C") {
      heldKey = DocumentHarness::str(c, col::claim::kClaimkey);
      heldNo = DocumentHarness::str(c, col::claim::kClaimno);
    }
  }
  ASSERT_FALSE(stamp.empty());
  ASSERT_FALSE(heldKey.empty()) << "the demo practice has a completed claim";
  namespace rc = col::rptdump;
  d.addRow(tbl::kRptdump, {{rc::kKey, heldKey},
                           {rc::kRunid, stamp},
                           {rc::kReason1, "fee not a whole multiple of the number o"},
                           {rc::kReason2, "f services"},
                           {rc::kDate, "20240315"}});
  d.addRow(tbl::kRptdump, {{rc::kRunid, "0000000001"}, {rc::kReason1, "item without a service code"}});
  const std::string text = run("31000", "Batch Report", {stamp, ""});
  const std::size_t line = text.find("\n" + heldNo + " ");
  ASSERT_NE(line, std::string::npos) << text;
  const std::string heldLine = text.substr(line + 1, text.find('\n', line + 1) - line - 1);
  const std::string reason = "fee not a whole multiple of the number of services";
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
    const std::vector<std::string> parameters =
        docu == "31000" ? std::vector<std::string>{"0000000001", "C"} : reportsWindow;
    const std::string text = run(docu.c_str(), description.c_str(), parameters);
    EXPECT_FALSE(text.empty()) << description;
  }
}

TEST_F(DemoReports, TheClaimsByDoctorReportRunsFromItsRow) {
  const std::string text = run("10000", "Claims by Doctor", {"20240101", "20241231"});
  EXPECT_NE(text.find("CLAIMS BY DOCTOR"), std::string::npos) << text;
  EXPECT_NE(text.find("Grand total: "), std::string::npos);
}
