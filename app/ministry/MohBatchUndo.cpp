/*
 * Takes back a batch or a remittance run picked in the window's grid. undoBatchRa asks the user,
 * then the row's kind selects undoBatch or undoRaProcessing. Both find the run's claims by the
 * stamp in the row, reset each one and blank its stamp, so it drops out of the view and goBeg
 * yields the next. The first failed write stops the work: claims already reset stay so, the others
 * keep their stamp, and undoing the same row again carries on with them. Files are touched only
 * after the last claim.
 */
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/claims/ClaimLayout.h"
#include "app/claims/ClaimsListText.h"
#include "app/claims/rules/PlainFileName.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FrameMessage.h"
#include "app/ministry/MohBatchWindow.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace cc = col::claim;
namespace mc = col::money;
namespace r = claimrec;

constexpr long kChar = Link::linkCharacter;
constexpr long kNode0 = 0x10000000L;
// An item dated further than this from its claim was added by the run.
constexpr long kItemDayLimit = 365;
constexpr const char* kAddedItemCode = "xx";
constexpr const char* kZero = "0.00";

// The table argument is a position in the list given to useTables, not a table id: 0 is the first
// table, 1 the second.
void link(List& links, int field, long flags, int column, int table, int extra = 0) {
  links.insert(new Link(field, flags, column, table, extra));
}

// Binds the links to their tables and picks the index the view walks; paths go in with the order
// of the ids, which the links' table positions rely on.
void useTables(Vue& view, List& links, std::initializer_list<int> tables, int index) {
  view.setLinks(links);
  List paths(1);
  for (int t : tables) paths.insert(new String(DataDocument::tablePath(t)));
  view.setDataBases(paths);
  view.body()->indexNumber = index;
  view.body()->nodeFragment = 0;
}

// A write reports its outcome through the view's write code, so this must be asked before the view
// writes again.
bool written(Vue& view) { return view.writeCode() == vcOk; }

bool writeRecord(Vue& view, Record& rec) {
  String key;
  view.write(rec, key);
  return written(view);
}

void showProgress(Window* progress, Record& claim) {
  if (progress) progress->setWindowText(claim.getString(r::kClaimNo).pText());
}

// Strips spaces at both ends only; null or all-space text gives an empty string. For " AB " first
// is 1 and the last non-space 2, so 2 characters are kept.
std::string trimmed(const String& s) {
  std::string text = s.pText() ? s.pText() : "";
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The doctor's exchange folder: data\RAS\DRS\<folder>\<direction>\MOH;
// empty when the folder name is not a plain name.
std::string exchangeFolder(Record& doctor, const char* direction) {
  const std::string name = MohBatchWindow::exchangeFolderName(doctor).pText();
  if (!isPlainFileName(name)) return std::string();
  return std::string(MohBatchWindow::dataDirectory().pText()) + "RAS\\DRS\\" + name + "\\" + direction + "\\MOH";
}

// Looks the doctor up by the key held in the money row; a blank record means not found, which
// deleteClaimFile tests for.
Record doctorOfRow(Record& moneyRow) {
  Vue view;
  List links(1);
  link(links, 0, Link::linkAutoKey | kChar, col::doctor::kKey, 0);
  link(links, col::doctor::kProvider, kChar, col::doctor::kProvider, 0);
  link(links, col::doctor::kGroupno, kChar, col::doctor::kGroupno, 0);
  useTables(view, links, {tbl::kDoctor}, tag::doctor::kKey);
  String key = moneyRow.getString(mc::kDoctor);
  int found = 0;
  Record doctor = view.seek(key, found);
  return found ? doctor : Record();
}

// The batch's claim file: its row's file name with "H" for its first
// character, in the doctor's outbox. Left alone when read-only or missing.
void deleteClaimFile(Record& moneyRow) {
  const std::string name = trimmed(moneyRow.getString(mc::kFilename));
  Record doctor = doctorOfRow(moneyRow);
  if (doctor.isBlank() || !isPlainFileName(name)) return;
  const std::string folder = exchangeFolder(doctor, "OUT");
  if (folder.empty()) return;
  // For example, a row naming "BX12.001" leads to "HX12.001": the first character is replaced, not
  // preceded.
  const std::string path = folder + "\\H" + name.substr(1);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) return;
  DeleteFileA(path.c_str());
}

// Walks the claims of one remittance run through the index on the stamp; the field flagged kNode0
// is the one the node record fixes.
void makeRunClaimView(Vue& view) {
  List links(1);
  link(links, r::kClaimKey, Link::linkAutoKey | kChar, cc::kClaimkey, 0);
  link(links, r::kRaStamp, kNode0 | kChar, cc::kRaref, 0);
  link(links, r::kStatementKey, Link::linkCopyFrom | kChar, cc::kStmtkey, 0, r::kStmtKey);
  link(links, r::kStatementKey, 0x00400000L | Link::linkNoExistCheck | Link::linkNoColumn | kChar, cc::kStmtkey, 0);
  link(links, r::kClaimDate, Link::linkDate, cc::kClaimdate, 0);
  link(links, r::kRaDate, Link::linkDate, cc::kRadate, 0);
  link(links, r::kStatus, kChar, cc::kStatus, 0);
  link(links, r::kClaimNo, kChar, cc::kClaimno, 0);
  link(links, r::kMohClaimNo, kChar, cc::kMohclaimno, 0);
  link(links, r::kOpen, kChar, cc::kPaid, 0);
  link(links, r::kAmount, kChar, cc::kAmount, 0);
  link(links, r::kAdjust, kChar, cc::kAdjust, 0);
  link(links, r::kRaFile, kChar, cc::kRafile, 0);
  link(links, r::kStmtKey, Link::linkAutoKey | kChar, col::payxclai::kStmtkey, 1);
  // The second table's open and adjust columns are linked as copies of the claim's own fields, so
  // undoRaProcessing sets just kOpen and kAdjust.
  link(links, r::kStmtOpen, Link::linkCopyFrom | kChar, col::payxclai::kPaid, 1, r::kOpen);
  link(links, r::kStmtAdjust, Link::linkCopyFrom | kChar, col::payxclai::kAdjust, 1, r::kAdjust);
  useTables(view, links, {tbl::kClaim, tbl::kPayxclai}, tag::claim::kRaref);
}

// Same pattern for items, with the claim key as the fixed field. None of the fields clearItems
// changes is that key, so a cleared item keeps its place in the walk.
void makeRunItemView(Vue& view) {
  namespace sc = col::service;
  List links(1);
  link(links, itemrec::kItemKey, Link::linkAutoKey | kChar, sc::kItemkey, 0);
  link(links, itemrec::kClaimKey, kNode0 | kChar, sc::kClaimkey, 0);
  link(links, itemrec::kRMark, kChar, sc::kRflag, 0);
  link(links, itemrec::kServiceDate, Link::linkDate, sc::kServdate, 0);
  link(links, itemrec::kFeeSubmitted, kChar, sc::kFeesub, 0);
  link(links, itemrec::kFeePaid, kChar, sc::kFeepaid, 0);
  link(links, itemrec::kRaDate, Link::linkDate, sc::kRadate, 0);
  link(links, itemrec::kExplCode, kChar, sc::kExplcode, 0);
  useTables(view, links, {tbl::kService}, tag::service::kClaimkey);
}

// Clears the payment of every item of the claim and removes the items the
// run added; false when an item could not be written or removed.
bool clearItems(Vue& items, Record& claim) {
  Record node;
  node.setString(claim.getString(r::kClaimKey), itemrec::kClaimKey);
  items.setNodeRecord(node);
  const long claimDate = claim.getLong(r::kClaimDate);
  Record item = items.goBeg();
  while (!item.isBlank()) {
    // Decided before the explanation code is blanked below, as the test reads it. With a claim on
    // day 1000, an item on day 1365 stays and one on day 1366 is dropped.
    const bool drop = trimmed(item.getString(itemrec::kExplCode)) == kAddedItemCode ||
                      std::labs(claimDate - item.getLong(itemrec::kServiceDate)) > kItemDayLimit;
    item.setString(String(), itemrec::kRMark);
    item.setString(String(kZero), itemrec::kFeePaid);
    item.setLong(Date::kBlank, itemrec::kRaDate);
    item.setString(String(), itemrec::kExplCode);
    if (!writeRecord(items, item)) return false;
    int step = 1;
    // The following item is fetched while the current one still exists to step from; after the
    // delete there would be no position to move on from.
    Record next = items.goOffSet(item, step, 0);
    // A step that comes back as 0 means there was no further item, and the blank record ends the
    // loop.
    if (step == 0) next = Record();
    if (drop) {
      int deleted = 0;
      items.del(item, 1, deleted);
      if (!deleted) return false;
    }
    item = next;
  }
  return true;
}

// Appends the number of claims taken back before the stop to the loaded text, so the user learns
// how far the undo got.
void reportStopped(int done) {
  String text(liststext::kUndoStopped, 1);
  text += String(std::to_string(done).c_str());
  MessageBeep(0);
  Record answers;
  Message::make(text.pText(), liststext::kUndoTitle, Message::kOk, frame::kExclamation, 1, answers);
}

}  // namespace

// Returns the number of claims reset to status C; failed is a separate result because a stopped
// run may have reset some already.
int undoBatch(MohBatchWindow&, Window* progress, Record& moneyRow, int& failed) {
  failed = 0;
  Vue claims;
  List links(1);
  link(links, r::kClaimKey, Link::linkAutoKey | kChar, cc::kClaimkey, 0);
  link(links, r::kBatchStamp, kNode0 | kChar, cc::kBatchref, 0);
  link(links, r::kStatus, kChar, cc::kStatus, 0);
  link(links, r::kClaimNo, kChar, cc::kClaimno, 0);
  useTables(claims, links, {tbl::kClaim}, tag::claim::kBatchref);
  Record node;
  node.setString(moneyRow.getString(mc::kStamp), r::kBatchStamp);
  claims.setNodeRecord(node);
  int done = 0;
  // Starts from the beginning each time: the claim just written no longer carries the stamp, so
  // the first one left is the next to do.
  for (Record claim = claims.goBeg(); !claim.isBlank(); claim = claims.goBeg()) {
    showProgress(progress, claim);
    claim.setString(String("C"), r::kStatus);
    claim.setString(String(), r::kBatchStamp);
    // Leaving at once matters here: an unwritten claim keeps its stamp, and goBeg would return it
    // again without end.
    if (!writeRecord(claims, claim)) {
      failed = 1;
      return done;
    }
    ++done;
  }
  // Reached only when no claim still belongs to the batch, so a stopped undo keeps its claim file.
  deleteClaimFile(moneyRow);
  return done;
}

int undoRaProcessing(MohBatchWindow&, Window* progress, Record& moneyRow, int& failed) {
  failed = 0;
  Vue claims;
  makeRunClaimView(claims);
  Vue items;
  makeRunItemView(items);
  Record node;
  node.setString(moneyRow.getString(mc::kStamp), r::kRaStamp);
  claims.setNodeRecord(node);
  Record claim = claims.goBeg();
  // Read from the first claim before the loop, because the loop blanks this field in every claim
  // it resets.
  const std::string remittanceFile = trimmed(claim.getString(r::kRaFile));
  int done = 0;
  while (!claim.isBlank()) {
    showProgress(progress, claim);
    // Items go first, while the claim still has its stamp; if one fails, the claim is found again
    // by the next undo.
    if (!clearItems(items, claim)) {
      failed = 1;
      return done;
    }
    claim.setString(String("T"), r::kStatus);
    claim.setString(String(), r::kMohClaimNo);
    claim.setLong(Date::kBlank, r::kRaDate);
    claim.setString(String(), r::kRaFile);
    claim.setString(String(), r::kRaStamp);
    claim.setString(String(kZero), r::kOpen);
    claim.setString(String(kZero), r::kAdjust);
    if (!writeRecord(claims, claim)) {
      failed = 1;
      return done;
    }
    ++done;
    claim = claims.goBeg();
  }
  Record doctor = DocumentFrame::get().doctorRecord();
  const std::string inbox = exchangeFolder(doctor, "IN");
  // Only a completed undo gets this far, so the remittance file is not called back from the
  // archive while claims still carry the run's results.
  if (!remittanceFile.empty() && isPlainFileName(remittanceFile) && !inbox.empty()) {
    Qel::rasDeArchive(String(inbox.c_str()), String(remittanceFile.c_str()));
  }
  return done;
}

void MohBatchWindow::undoBatchRa() {
  const std::vector<Record> rows = selectedRows();
  if (rows.empty()) {
    frame::message(liststext::kSelectItem, liststext::kUndoTitle, Message::kOk, frame::kExclamation, true);
    return;
  }
  // With several rows selected, just the first is undone.
  Record row = rows.front();
  const long kind = row.getLong(mc::kRowtype);
  if (kind == 0) return;
  if (frame::message(liststext::kUndoQuestion, liststext::kUndoTitle, Message::kYes | Message::kNo,
                     frame::kExclamation) != Message::kAnswerYes) {
    return;
  }
  // The undo runs inside this call, so the frame and then the progress window are updated before
  // it starts.
  if (Window* frame = *Qel::pApplic()) frame->updateWindow(nullptr, 1, 1);
  const String text(liststext::kUndoing, 1);
  const String title(liststext::kUndoTitle, 1);
  Message* progress = Message::make(Message::kOk, Message::kStop, text.pText(), title.pText());
  if (progress) progress->updateWindow(nullptr, 1, 1);
  int failed = 0;
  int done = 0;
  if (kind == kindBatch) done = undoBatch(*this, progress, row, failed);
  if (kind == kindRemittance) done = undoRaProcessing(*this, progress, row, failed);
  // Closed before the outcome is shown, whether the undo completed or stopped.
  if (progress) progress->close();
  // The row says "undone" only once every claim of the run was taken back.
  if (!failed && (kind == kindBatch || kind == kindRemittance)) {
    row.setString(String("U"), mc::kUndone);
    String key;
    gridVue.write(row, key);
    // A row that could not be marked is reported as a stop too, even though all its claims were
    // reset.
    if (!written(gridVue)) failed = 1;
  }
  // Refreshed on failure as well as on success, ahead of either message.
  if (gridTable) gridTable->updateWindow(nullptr, 1, 1);
  if (failed) {
    reportStopped(done);
    return;
  }
  frame::message(liststext::kUndoDone, liststext::kUndoTitle, Message::kOk, frame::kExclamation, true);
}
