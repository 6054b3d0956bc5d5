#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/documents/PrintOptionsDialog.h"
#include "app/shell/MainFrame.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditDate.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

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

// The print options of the demo practice's batch report over the program's
// frame at 1024x768: nothing cut off, the "From" and "To" labels and every
// caption legible, enabled and disabled buttons told apart.
TEST(Picture, PrintOptions) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO print options", 0, 0, 1024, 768);
  bool seen = false;
  d.gui().answerModal([&d, &seen](Window* w) {
    auto* dialog = dynamic_cast<PrintOptionsDialog*>(w);
    if (!dialog) return;
    seen = true;
    kvo::test::expectLegible(dialog);
    // The labels before the fields: "From" etched for a report without
    // dates, never a white box, and "Copies" in ink.
    const kvo::test::Legibility seen(dialog);
    const Rect group = seen.areaOf(dialog->dateGroup);
    const Rect from = seen.areaOf(dialog->fromEdit);
    // Clear of the group's own bevel.
    const int inside = group.x + 3;
    const Rect fromLabel(inside, from.y, from.x - inside, from.height);
    EXPECT_EQ(dialog->datesEnabled, 0);
    EXPECT_EQ(seen.inkIn(fromLabel), 0);
    EXPECT_GT(seen.picture().count(fromLabel, GetSysColor(COLOR_3DSHADOW)), 0) << "\"From\" etched";
    EXPECT_LT(seen.picture().count(fromLabel, RGB(255, 255, 255)), fromLabel.width * fromLabel.height / 4)
        << "no white box";
    const Rect file = seen.areaOf(dialog->fileEdit);
    const Rect copies = seen.areaOf(dialog->copiesEdit);
    const Rect copiesLabel(file.x + file.width, copies.y, copies.x - file.x - file.width, copies.height);
    EXPECT_GT(seen.inkIn(copiesLabel), 0) << "\"Copies\" in ink";
    d.keepOnScreenIfAsked();
    PostMessageA(dialog->hWnd, WM_COMMAND, MAKEWPARAM(PrintOptionsDialog::kCommandCancel, 0), 0);
  });
  ReportQueue& queue = MainFrame::instance()->reports;
  queue.addJob(String("31000"), String("Batch Report"), queue.newRequestId(), 0);
  List values(1);
  values.insert(new String("20240301"));
  queue.setJobParameters(values);
  queue.arm();
  for (int i = 0; i < 200 && !seen; ++i) {
    d.gui().advanceClock(50);
    d.gui().pumpPending();
  }
  EXPECT_TRUE(seen) << "the print options came";
}
