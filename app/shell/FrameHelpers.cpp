/*
 * Supports the main frame with modal lookups placed against their owner, a note pad run through
 * the same path, claim change logging and upkeep of the report dump table. The report dump view is
 * shared state: purgeReportDump opens it on first use and frame::reportDumpOpen remembers that.
 */
#include "app/shell/FrameHelpers.h"

#include <direct.h>

#include "app/claims/ClaimLog.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/rules/FrameRules.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/VueRep.h"
#include "framework/ui/NotePad.h"
#include "schema/Columns.h"

namespace {

constexpr int kReportDumpColumns = 52;
constexpr int kReportDumpDate = 39;
constexpr int kReportDumpDateOrder = 2;
constexpr int kRasFolderText = 110;
constexpr long kKeyCharacter = 0x88;
constexpr long kDate = 0x1;
constexpr long kCharacter = 0x8;
// The claim write check's kind for a rewritten claim.
constexpr int kRewrite = 0;

}  // namespace

int runModalLookUp(Window* owner, Window* modal, Record& record, List& rows, String& text) {
  const Rect ownerRect = owner->getWindowRect();
  Rect place = modal->getWindowRect();
  const kvo::shell::ModalPlace at = kvo::shell::modalPlace(ownerRect.width, place.width);
  place.x = static_cast<std::int16_t>(at.left);
  place.y = static_cast<std::int16_t>(at.top);
  // Moved before it is shown, so the window does not appear in one place and jump to another.
  modal->moveWindow(place);
  modal->showWindow(1);
  return modal->begModalLookUp(record, rows, text);
}

String showNotePad(Window* owner, const String& text, int width, int height, bool isEditable) {
  Attr attr(*Qel::pApplic(), Rect(0, 0, width, height), text, 0, isEditable ? static_cast<long>(NotePad::kEditable) : 0);
  CallBack none;
  auto* pad = new NotePad(attr, none);
  Record result;
  // Seeded with the original text, so a pad that leaves the record alone hands the same text back.
  result.setString(text, 0);
  List rows(1);
  String start;
  runModalLookUp(owner ? owner : *Qel::pApplic(), pad, result, rows, start);
  return result.getString(0);
}

void noteClaimChange(Record& claim) {
  // Without a claim log, or with noClaimFix set, the change goes unrecorded and the caller is not
  // told.
  if (!frame::pClaimLog || Qel::noClaimFix) return;
  frame::pClaimLog->logClaimChange(claim, kRewrite);
}

void MainFrame::makeRasDirectory() {
  const String folder = dataDirectory + String(kRasFolderText, 0);
  // _mkdir fails when the folder exists; the result is ignored, so repeated calls do no harm.
  _mkdir(folder.pText());
}

void MainFrame::openReportDumpVue() {
  List links(1);
  for (int n = 0; n < kReportDumpColumns; ++n) {
    // Column 0 is the key, column 39 the date, and the other 50 are plain text.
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
  // Deletes from the start of the date order until a row of today comes up. With days 3, 4 and 5
  // and today 5, two rows go. Without a row of today the table is emptied.
  for (Record row = reportDumpVue.goBeg(); !row.isBlank() && row.getLong(kReportDumpDate) != today;
       row = reportDumpVue.goBeg()) {
    int gone = 0;
    reportDumpVue.del(row, 0, gone);
    // A row that cannot be deleted would be returned by goBeg() again and again, so the purge
    // stops there.
    if (!gone) break;
    ++deleted;
  }
  if (deleted) reportDumpVue.index(0, 0, 0);
  // The view is shared, so it goes back to index 0 for its next user.
  reportDumpVue.body()->indexNumber = 0;
  Qel::setHourGlass(0);
}
