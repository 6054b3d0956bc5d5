#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/admin/ReportQueryWindow.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/ReportQueue.h"
#include "app/patients/PatientListWindow.h"
#include "app/reference/ContextReports.h"
#include "app/reference/FeeCodeWindow.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/reference/SimpleCodeWindows.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/app_reports/DemoReportFixtures.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// The Print command over the demo practice: the active document's own
// reports are queued; without any, the Reports/Queries window opens.
class PrintReachesReports : public kvo::test::KeptReportJobs {
 protected:
  void TearDown() override {
    if (FormWindow* w = documentOfType(ReportQueryWindow::kTypeId)) w->pDialog()->close();
    d.gui().pumpPending();
    KeptReportJobs::TearDown();
  }
  void print() {
    List none(1);
    contextReports(frameLookUpHost(), 0, 1, 0, none, {}, {});
    d.gui().pumpPending();
  }
  std::string queued() { return queue.jobs.empty() ? std::string() : queue.jobs.back()->description.pText(); }
};

}  // namespace

TEST_F(PrintReachesReports, WithNoDocumentPrintOpensTheReportsQueriesWindow) {
  print();
  EXPECT_NE(documentOfType(ReportQueryWindow::kTypeId), nullptr);
  EXPECT_EQ(d.frame().supervisorAsked, 1);
  EXPECT_TRUE(queue.jobs.empty());
}

TEST_F(PrintReachesReports, APatientListOrAFeeCodeWindowQueuesItsOwnReport) {
  Record none;
  auto* patients = d.open<PatientListWindow>(none, 0);
  patients->activate();
  d.gui().pumpPending();
  print();
  EXPECT_EQ(queued(), "Patient List");
  EXPECT_EQ(queue.jobs.back()->templateName.length() > 0, true);
  patients->pDialog()->close();
  d.gui().pumpPending();
  d.answer(8);

  auto* fees = d.open<FeeCodeWindow>(none, 0);
  fees->activate();
  d.gui().pumpPending();
  print();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Reporting"}) << "a blank fee code is no record to report on";
  EXPECT_EQ(queue.jobs.size(), 1u);
  d.press(fees, Dialog::kFirst);
  print();
  EXPECT_EQ(queued(), "Fee Codes");
  EXPECT_EQ(documentOfType(ReportQueryWindow::kTypeId), nullptr);
}

TEST_F(PrintReachesReports, ADocumentWithoutReportsOpensTheReportsQueriesWindow) {
  Record none;
  auto* diagnoses = d.open<DiagCodeWindow>(none, 0);
  diagnoses->activate();
  d.press(diagnoses, Dialog::kFirst);
  print();
  EXPECT_TRUE(queue.jobs.empty());
  EXPECT_NE(documentOfType(ReportQueryWindow::kTypeId), nullptr);
}
