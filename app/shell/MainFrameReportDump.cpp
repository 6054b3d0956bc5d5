#include <direct.h>

#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/VueRep.h"
#include "schema/Columns.h"

namespace {

constexpr int kReportDumpColumns = 52;
constexpr int kReportDumpDate = 39;
constexpr int kReportDumpDateOrder = 2;
constexpr int kRasFolderText = 110;
constexpr long kKeyCharacter = 0x88;
constexpr long kDate = 0x1;
constexpr long kCharacter = 0x8;

}  // namespace

void MainFrame::makeRasDirectory() {
  const String folder = dataDirectory + String(kRasFolderText, 0);
  _mkdir(folder.pText());
}

void MainFrame::openReportDumpVue() {
  List links(1);
  for (int n = 0; n < kReportDumpColumns; ++n) {
    const long flags = n == 0 ? kKeyCharacter : n == kReportDumpDate ? kDate : kCharacter;
    links.insert(new Link(n, flags, n, 0, 0));
  }
  reportDumpVue.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tbl::kRptdump, 0)));
  reportDumpVue.setDataBases(paths);
  frame::reportDumpOpen = 1;
}

void MainFrame::purgeReportDump() {
  if (!frame::reportDumpOpen) openReportDumpVue();
  Qel::setHourGlass(1);
  reportDumpVue.body()->indexNumber = kReportDumpDateOrder;
  const long today = Date().today().dayNumber;
  int deleted = 0;
  for (Record row = reportDumpVue.goBeg(); !row.isBlank() && row.getLong(kReportDumpDate) != today;
       row = reportDumpVue.goBeg()) {
    int gone = 0;
    reportDumpVue.del(row, 0, gone);
    if (!gone) break;
    ++deleted;
  }
  if (deleted) reportDumpVue.index(0, 0, 0);
  reportDumpVue.body()->indexNumber = 0;
  Qel::setHourGlass(0);
}
