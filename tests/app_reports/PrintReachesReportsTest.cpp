/*
 * Drives the Print command over different active documents and checks what reaches the report
 * queue. print() calls contextReports(), after which a test reads the last job or looks for the
 * Reports/Queries window; the queue's runner does nothing, so jobs stay to be read. The last test
 * reaches the same queue through the eligibility answer processor instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/admin/ReportQueryWindow.h"
#include "app/comms/ObecResponseProcessor.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/ReportQueue.h"
#include "app/patients/PatientListWindow.h"
#include "app/reference/ContextReports.h"
#include "app/reference/FeeCodeWindow.h"
#include "app/reference/LookUpFrameHost.h"
#include "app/reference/SimpleCodeWindows.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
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
    // Closes the window and handles its pending messages while the frame still has its queue; the
    // base TearDown then clears that pointer.
    if (FormWindow* w = documentOfType(ReportQueryWindow::kTypeId)) w->pDialog()->close();
    d.gui().pumpPending();
    KeptReportJobs::TearDown();
  }
  void print() {
    List none(1);
    contextReports(frameLookUpHost(), 0, 1, 0, none, {}, {});
    d.gui().pumpPending();
  }
  // Gives the description of the newest job, or an empty text when nothing is queued.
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
  // Answers are laid in ahead: this one is for the message box that the next print() raises.
  d.answer(8);

  auto* fees = d.open<FeeCodeWindow>(none, 0);
  fees->activate();
  d.gui().pumpPending();
  print();
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Reporting"}) << "a blank fee code is no record to report on";
  // The one job is still the Patient List from above; the blank fee code added none.
  EXPECT_EQ(queue.jobs.size(), 1u);
  // Moving to the first record gives the window a fee code, so the same command now queues its
  // report.
  d.press(fees, Dialog::kFirst);
  print();
  EXPECT_EQ(queued(), "Fee Codes");
  EXPECT_EQ(documentOfType(ReportQueryWindow::kTypeId), nullptr);
}

TEST_F(PrintReachesReports, ADocumentWithoutReportsOpensTheReportsQueriesWindow) {
  Record none;
  auto* diagnoses = d.open<DiagCodeWindow>(none, 0);
  diagnoses->activate();
  // A record is loaded first, so the outcome is not that of a blank window, as with the fee codes
  // above.
  d.press(diagnoses, Dialog::kFirst);
  print();
  EXPECT_TRUE(queue.jobs.empty());
  EXPECT_NE(documentOfType(ReportQueryWindow::kTypeId), nullptr);
}

// Yes on the eligibility processor's question queues the demo practice's
// report of the invalid health numbers, for today's answers.
TEST_F(PrintReachesReports, TheEligibilityAnswersQueueTheInvalidHealthNumbersReport) {
  std::string healthNumber, version;
  for (Record& p : d.rows(tbl::kPatient)) {
    // Picks the first patient with province ON and an empty status; the later ones are skipped
    // because healthNumber is then filled.
    if (healthNumber.empty() && DocumentHarness::str(p, col::patient::kHcprov) == "ON" &&
        DocumentHarness::str(p, col::patient::kStatus).empty()) {
      healthNumber = DocumentHarness::str(p, col::patient::kHealthno);
      version = DocumentHarness::str(p, col::patient::kVersion);
    }
  }
  ASSERT_EQ(healthNumber.size(), 10u);
  // The answer is one fixed-length record: ten-digit number, version and "05", filled with blanks
  // to 209 characters.
  std::string answer = healthNumber + version + "05";
  answer.resize(209, ' ');
  const std::string inbox = d.dataDirectory() + "RAS\\IN\\OBEC\\";
  // CreateDirectoryA makes one level at a time, so each parent has to come before its child.
  CreateDirectoryA((d.dataDirectory() + "RAS").c_str(), nullptr);
  CreateDirectoryA((d.dataDirectory() + "RAS\\IN").c_str(), nullptr);
  CreateDirectoryA(inbox.c_str(), nullptr);
  {
    // The inner block closes the stream, so the answer is fully written before the processor opens
    // the file.
    std::ofstream file(inbox + "R0000001.001", std::ios::binary);
    file << answer;
  }
  SetFileAttributesA((inbox + "R0000001.001").c_str(), FILE_ATTRIBUTE_READONLY);

  ObecResponseProcessor processor;
  processor.dataDirectory = d.dataDirectory();
  d.answer(Message::kAnswerYes);
  processor.beginPass();
  // The limit of 20 steps makes a processor that never finishes fail the checks below instead of
  // hanging the test.
  for (int step = 0; step < 20 && !processor.isDone(); ++step) {
    processor.continueWork();
    // Reads on until no record is left before the next step is taken.
    while (processor.readObecRecord()) {
    }
  }
  d.gui().pumpPending();
  EXPECT_EQ(d.answersLeft(), 0);
  ASSERT_EQ(queue.jobs.size(), 1u);
  EXPECT_EQ(queued(), "Invalid Health #'s");
  EXPECT_EQ(queue.jobs.back()->docu, 60100);
  Date today;
  today.today();
  const std::string day = ReportQueue::dateText(today).pText();
  ASSERT_EQ(queue.jobs.back()->parameters.used(), 2);
  // Both parameters must be today's date as text, so the report covers one day only.
  for (int i = 0; i < 2; ++i) {
    auto* text = dynamic_cast<String*>(queue.jobs.back()->parameters.pObjectAt(i));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->pText()), day);
  }
  EXPECT_EQ(Qel::onModal, 1) << "held until the queue has run the report";
  EXPECT_EQ(documentOfType(ReportQueryWindow::kTypeId), nullptr);
  // onModal is a static that outlives this test, and the idle runner will not clear it, so it is
  // reset here.
  Qel::onModal = 0;
}
