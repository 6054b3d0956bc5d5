#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/documents/PrintOptionsDialog.h"
#include "app/shell/MainFrame.h"
#include "framework/ui/CheckBox.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Queues the batch report of the stamp in the frame's queue and confirms
// its print options: to the file when one is given, else to the preview.
void runBatchReport(DocumentHarness& d, ReportQueue& queue, const std::string& stamp, const std::string& file) {
  d.gui().answerModal([file](Window* w) {
    auto* dialog = dynamic_cast<PrintOptionsDialog*>(w);
    if (!dialog) return;
    dialog->fileEdit->setWindowText(file.c_str());
    dialog->previewBox->setCheck(file.empty() ? 1 : 0, 0);
    PostMessageA(dialog->hWnd, WM_COMMAND, MAKEWPARAM(PrintOptionsDialog::kCommandOk, 0), 0);
  });
  queue.addJob(String("31000"), String("Batch Report"), queue.newRequestId(), 0);
  List values(1);
  values.insert(new String(stamp.c_str()));
  queue.setJobParameters(values);
  queue.arm();
  for (int i = 0; i < 200 && !queue.jobs.empty() && !(queue.wrapper && !queue.running && file.empty()); ++i) {
    d.gui().advanceClock(50);
    d.gui().pumpPending();
  }
}

}  // namespace

// Not run by default: the batch report of the demo practice's first batch
// in a screen preview inside the program's frame; with KVO_SHOT_PDF set it
// is first exported to that PDF file.
TEST(ShowOnScreen, DISABLED_BatchReportPreview) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO Batch Report");
  std::string stamp;
  for (Record& c : d.rows(tbl::kClaim)) {
    if (stamp.empty()) stamp = DocumentHarness::str(c, col::claim::kBatchref);
  }
  ReportQueue& queue = MainFrame::instance()->reports;
  if (const char* pdf = std::getenv("KVO_SHOT_PDF")) runBatchReport(d, queue, stamp, pdf);
  runBatchReport(d, queue, stamp, "");
  d.keepOnScreen();
}
