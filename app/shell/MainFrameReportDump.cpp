/*
 * Looks after the report dump table: purging and writing open it on first need, and a shared flag
 * spares later calls the opening.
 */
#include <direct.h>

#include "app/documents/ReportDump.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "schema/Columns.h"

namespace {

constexpr int kRasFolderText = 110;

}  // namespace

void MainFrame::makeRasDirectory() {
  const String folder = dataDirectory + String(kRasFolderText, 0);
  // The result is not looked at, since a folder that already exists also makes _mkdir fail.
  _mkdir(folder.pText());
}

void MainFrame::openReportDumpVue() {
  reportdump::open(reportDumpVue, tablePath(tbl::kRptdump, 0));
  frame::reportDumpOpen = 1;
}

void MainFrame::purgeReportDump() {
  if (!frame::reportDumpOpen) openReportDumpVue();
  reportdump::purge(reportDumpVue);
}

int MainFrame::writeReportDump(Record& row) {
  if (!frame::reportDumpOpen) openReportDumpVue();
  return reportdump::append(reportDumpVue, row);
}
