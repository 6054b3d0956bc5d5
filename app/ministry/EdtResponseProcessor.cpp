/*
 * Works through the answer files in the doctors' inbox folders and records their results on
 * claims, items and submission rows. setUp opens the views and draws the run stamp, beginPass
 * lists the folders, and repeated continueWork calls then advance in small steps: read a record,
 * look for the next file, or show the summary once the folders are used up. While a file is open,
 * an idle callback reads records through the same readResponseRecord. The order of claims error
 * records matters, because currentClaim and currentItem carry the target from one record to the
 * next.
 */
#include "app/ministry/EdtResponseProcessor.h"

#include <fstream>

#include "app/claims/ClaimLayout.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/InboxArchive.h"
#include "app/documents/ReportQueue.h"
#include "app/documents/TableViews.h"
#include "app/documents/formats/PlainText.h"
#include "app/ministry/EdtText.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/ministry/SystemViewer.h"
#include "app/ministry/formats/ReceivedLines.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/LogDataBase.h"
#include "framework/services/IdleHook.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

using kvo::ministry::EdtKind;
using kvo::ministry::ErrorRecord;
using kvo::ministry::ErrorRecordType;
using tableviews::addLink;
using tableviews::openView;

namespace {

constexpr long kCharacter = Link::linkCharacter;
constexpr long kKey = 0x88;
// Marks the column that setNodeRecord's record fills: the claim key in itemView and the file name
// in moneyView. A walk with goBeg and goOffSet relies on that node being set first.
constexpr long kNode0 = 0x10000000;

String text(int id) { return String(id, 1); }

std::string str(const String& s) { return std::string(s.pText()); }

std::string trimmed(const String& s) { return kvo::trimmedText(s.pText()); }

bool isReadOnlyFile(const WIN32_FIND_DATAA& found) {
  return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

// Returns the names without their path, leaving out the "." and ".." entries that Windows lists as
// directories. A missing root gives an empty list, so the pass goes straight to its summary.
std::vector<std::string> subFolders(const std::string& root) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((root + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

void openInNotepad(const std::string& path) { kvo::ministry::startSystemViewer("notepad.exe", path); }

// Cuts or fills with blanks to exactly width characters: with width 3, "AB" becomes "AB " and
// "ABCD" becomes "ABC".
std::string padded(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// An empty code still takes four characters, a blank and three of padding, so the codes after it
// keep their column. "A1" and "B22" give " A1  B22".
std::string codes(const ErrorRecord& r) {
  std::string out;
  for (const std::string& code : r.errorCodes) out += " " + padded(code, 3);
  return out;
}

}  // namespace

EdtResponseProcessor::EdtResponseProcessor() : openErrorFile(openInNotepad) {}

// The idle callback holds this object's address, so it is disarmed before the members go. A file
// still being read is closed but not archived here, so it stays in the inbox.
EdtResponseProcessor::~EdtResponseProcessor() {
  armIdleReader(0);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// The result must end in a backslash, because beginPass appends "RAS\DRS" to it directly.
std::string EdtResponseProcessor::folder() const {
  return dataDirectory.empty() ? kvo::ministry::frameDataFolder() : dataDirectory;
}

// Runs its body once per object; later calls leave the open views alone. The column links here
// must cover every field that the read methods set or compare, and the tag of each view must suit
// how it is searched: claims by claim number, items by claim key, submissions by file name,
// patients by patient key.
void EdtResponseProcessor::makeViews() {
  if (isViewsMade) return;
  isViewsMade = 1;
  namespace cc = col::claim;
  {
    List links(1);
    addLink(links, claimrec::kClaimKey, kKey, cc::kClaimkey, 0);
    addLink(links, claimrec::kClaimPatient, kCharacter, cc::kPatkey, 0);
    addLink(links, claimrec::kClaimNo, kCharacter, cc::kClaimno, 0);
    addLink(links, claimrec::kDoctor, kCharacter, cc::kDoctor, 0);
    addLink(links, claimrec::kStatus, kCharacter, cc::kStatus, 0);
    addLink(links, claimrec::kEdtError, Link::linkLogical, cc::kEdterror, 0);
    addLink(links, claimrec::kEdtDate, Link::linkDate, cc::kEdtdate, 0);
    const int errorColumns[] = {cc::kErrcode1, cc::kErrcode2, cc::kErrcode3, cc::kErrcode4, cc::kErrcode5};
    for (int i = 0; i < kvo::ministry::kErrorCodes; ++i)
      addLink(links, claimrec::kErrorCode1 + i, kCharacter, errorColumns[i], 0);
    openView(claimView, links, {tbl::kClaim}, tag::claim::kClaimno, String(dataDirectory.c_str()));
  }
  {
    namespace sc = col::service;
    List links(1);
    addLink(links, itemrec::kItemKey, kKey, sc::kItemkey, 0);
    addLink(links, itemrec::kClaimKey, kCharacter | kNode0, sc::kClaimkey, 0, 0);
    addLink(links, itemrec::kFeeCode, kCharacter, sc::kFeecode, 0);
    addLink(links, itemrec::kSuffix, kCharacter, sc::kSuffix, 0);
    addLink(links, itemrec::kServiceDate, Link::linkDate, sc::kServdate, 0);
    addLink(links, itemrec::kEdtExplain, kCharacter, sc::kEdtexpl, 0);
    const int errorColumns[] = {sc::kEdterr1, sc::kEdterr2, sc::kEdterr3, sc::kEdterr4, sc::kEdterr5};
    for (int i = 0; i < kvo::ministry::kErrorCodes; ++i)
      addLink(links, itemrec::kEdtError1 + i, kCharacter, errorColumns[i], 0);
    openView(itemView, links, {tbl::kService}, tag::service::kClaimkey, String(dataDirectory.c_str()));
  }
  {
    namespace mc = col::money;
    List links(1);
    addLink(links, mc::kKey, kKey, mc::kKey, 0);
    addLink(links, mc::kFilename, kCharacter | kNode0, mc::kFilename, 0, 0);
    for (int c : {mc::kEdtstatus, mc::kEdtdetail, mc::kEdtstamp}) addLink(links, c, kCharacter, c, 0);
    openView(moneyView, links, {tbl::kMoney}, tag::money::kFilename, String(dataDirectory.c_str()));
  }
  {
    namespace pc = col::patient;
    List links(1);
    addLink(links, pc::kPatkey, kKey, pc::kPatkey, 0);
    addLink(links, pc::kHealthno, kCharacter, pc::kHealthno, 0);
    openView(patientView, links, {tbl::kPatient}, tag::patient::kPatkey, String(dataDirectory.c_str()));
  }
}

// Must run before files are read, since the marking methods use the views and runStamp. Clearing
// isExplainViewMade makes the first explanation open that view again.
void EdtResponseProcessor::setUp() {
  rejectedFiles = acceptedBatches = claimErrors = linesNotHeld = 0;
  isExplainViewMade = 0;
  // isOdometer is shared by the whole program, so its value is saved, set just for drawing the
  // number, and put back.
  const std::int16_t wasOdometer = Qel::isOdometer;
  Qel::isOdometer = 1;
  runStamp = (*Qel::pApplic())->nextNumber(0, 0, 0);
  Qel::isOdometer = wasOdometer;
  makeViews();
}

// Starts over at the first folder and forgets failed opens and unread files. The counts from setUp
// are left standing, so they add up over several passes.
void EdtResponseProcessor::beginPass() {
  done = 0;
  root = folder() + "RAS\\DRS";
  folderNames = subFolders(root);
  nextFolderAt = 0;
  inbox.clear();
  failedOpens.clear();
  unreadFiles.clear();
  nextFolder();
}

// An empty inbox means that no folder is being worked on; 0 means that none is left. With a root
// of "D:\RAS\DRS" and a folder "12", inbox becomes "D:\RAS\DRS\12\IN\MOH\".
int EdtResponseProcessor::nextFolder() {
  if (nextFolderAt >= folderNames.size()) return 0;
  inbox = root + "\\" + folderNames[nextFolderAt++] + "\\IN\\MOH\\";
  return 1;
}

// An open file comes first, then the next file of the current inbox, then the next folder. When
// the folders run out, each further call tries reportResults again until it sets done. The
// isSummaryShown test keeps calls that arrive while a message box is up from starting a second
// summary.
void EdtResponseProcessor::continueWork() {
  if (done || isSummaryShown) return;
  if (isReading()) {
    readResponseRecord();
    return;
  }
  if (inbox.empty() && !nextFolder()) {
    reportResults();
    return;
  }
  nextResponseFile();
}

// Searches the inbox from its beginning on every call and takes the first candidate, so no search
// handle stays open between steps. Finding none empties inbox, which sends the next continueWork
// to another folder.
void EdtResponseProcessor::nextResponseFile() {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((inbox + "*.*").c_str(), &found);
  std::string name;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string candidate = found.cFileName;
      // Takes read-only files and passes over directories and names starting with P in either
      // case. The search from position 0 can match at the first character alone, so it tests the
      // start of the name.
      if (!isReadOnlyFile(found) || kvo::upperText(candidate).rfind('P', 0) == 0) continue;
      // A name that is not yet in the map gets a count of 0 here. Once its count reaches
      // openTries, the file is passed over for the rest of the pass, so that it cannot block those
      // behind it.
      if (failedOpens[candidate] >= openTries) continue;
      name = candidate;
      break;
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  if (name.empty()) {
    inbox.clear();
    return;
  }
  openResponseFile(name);
}

// Returns 1 when the file was dealt with, either opened for reading or archived at once because
// its kind is not handled, and 0 when it could not be opened.
int EdtResponseProcessor::openResponseFile(const std::string& name) {
  fileName = name;
  kind = kvo::ministry::edtKindOfFileName(name);
  if (kind == EdtKind::Other) {
    kvo::archiveInboxFile(String(inbox.c_str()), String(name.c_str()));
    return 1;
  }
  // Sharing for reading alone makes the open fail while another program has the file open for
  // writing, and keeps writers out during the read. Such a failure may pass, which is why it is
  // counted and tried again.
  file = CreateFileA((inbox + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // The test for equality logs the failure once, on the last try, instead of on each one.
    if (++failedOpens[name] == openTries)
      LogDataBase::writeLine(String(folder().c_str()), text(edttext::kCannotOpen) + String((inbox + name).c_str()) + String("\r\n"));
    return 0;
  }
  // State left from the previous file must go before the first record is read; otherwise an item
  // or explanation at the top of this file could be written to the previous file's claim.
  lines.clear();
  isAtEnd = 0;
  rejectRecord.clear();
  isKindRead = 0;
  recordsRead = 0;
  currentClaim = Record();
  currentItem = Record();
  // Each report carries its own date.
  reportDate = 0;
  armIdleReader(1);
  return 1;
}

// Can be called repeatedly: arming twice keeps the one hook, and disarming without a hook does
// nothing.
void EdtResponseProcessor::armIdleReader(int isOn) {
  if (isOn && !pIdleReader) pIdleReader = IdleHook::arm(CallBack(&EdtResponseProcessor::idleRead, this, evIdle));
  if (!isOn && pIdleReader) {
    IdleHook::disarm(pIdleReader);
    pIdleReader = nullptr;
  }
}

// Reports the event as handled when a record was read. At the end of the file closeResponseFile
// disarms the hook from inside this call.
void EdtResponseProcessor::idleRead(Event& e) {
  e.handled = readResponseRecord();
}

// Handles at most one record and returns 1 for it. Blocks are read until a line can be taken, so a
// line may span several blocks. At the end of the input take is asked once more with isAtEnd set;
// when it has nothing left, the file is closed and 0 is returned.
int EdtResponseProcessor::readResponseRecord() {
  if (file == INVALID_HANDLE_VALUE) return 0;
  std::string line;
  while (!lines.take(isAtEnd != 0, line)) {
    if (isAtEnd) {
      // A file reject waits for the record after it. When the file ends first, it is read here
      // with an empty second record, so that the reject is not lost.
      if (kind == EdtKind::FileReject && !rejectRecord.empty()) readFileReject(rejectRecord, std::string());
      closeResponseFile();
      return 0;
    }
    char block[4096];
    DWORD got = 0;
    if (!ReadFile(file, block, sizeof block, &got, nullptr) || got == 0) {
      isAtEnd = 1;
      continue;
    }
    lines.append(std::string_view(block, got));
  }
  readRecord(kvo::ministry::edtRecord(line, kind));
  return 1;
}

// The end of a file: closed and archived; the lines file of the claims not
// held is closed for this file too.
void EdtResponseProcessor::closeResponseFile() {
  armIdleReader(0);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  lines.clear();
  // Closing writes out the buffered lines, so they are on disk before reportResults opens the file
  // for the user.
  if (errorFile.is_open()) errorFile.close();
  // For a claims error file, records of other types and report headers do not count, so a file
  // holding just a header is noted as unread too.
  if (!recordsRead) noteUnread();
  kvo::archiveInboxFile(String(inbox.c_str()), String(fileName.c_str()));
}

// A file of no record (one without line ends, of other bytes, empty) would
// otherwise be archived without a word while the answers it should have
// held are missing.
void EdtResponseProcessor::noteUnread() {
  unreadFiles.push_back(fileName);
  LogDataBase::writeLine(String(folder().c_str()), text(edttext::kNoRecords) + String((inbox + fileName).c_str()) +
                                                       text(edttext::kNoRecordsEnd) + String("\r\n"));
}

// File rejects and batch edits read their one record and pass over the
// rest of the file.
void EdtResponseProcessor::readRecord(const std::string& record) {
  switch (kind) {
    case EdtKind::FileReject:
      // A file reject takes two records: the first that matches is kept in rejectRecord, and
      // whatever record follows completes it and sets isKindRead. With records x, reject, y, z,
      // the pair read is reject and y, and z is ignored.
      if (isKindRead) return;
      if (!rejectRecord.empty()) {
        isKindRead = 1;
        readFileReject(rejectRecord, record);
        rejectRecord.clear();
        return;
      }
      if (kvo::ministry::isFileRejectRecord(record)) {
        rejectRecord = record;
        ++recordsRead;
      }
      return;
    case EdtKind::BatchEdit:
      if (isKindRead || !kvo::ministry::isBatchEditRecord(record)) return;
      isKindRead = 1;
      ++recordsRead;
      readBatchEdit(record);
      return;
    case EdtKind::ClaimsError: {
      const ErrorRecord r = kvo::ministry::readErrorRecord(record);
      // A report header alone marks nothing.
      if (r.type != ErrorRecordType::Other && r.type != ErrorRecordType::ReportHeader) ++recordsRead;
      switch (r.type) {
        case ErrorRecordType::ReportHeader:
          // The first header with a date counts for the whole file; later headers do not change
          // it. readErrorClaim writes this date to the claims.
          if (reportDate == 0) reportDate = r.reportDate;
          break;
        case ErrorRecordType::Claim: readErrorClaim(r); break;
        case ErrorRecordType::Item: readErrorItem(r); break;
        case ErrorRecordType::Explanation: readErrorExplanation(r); break;
        case ErrorRecordType::Other: break;
      }
      return;
    }
    default: return;
  }
}

std::string EdtResponseProcessor::shortDate(std::int64_t yyyymmdd) {
  Date d(tableviews::dayOf(yyyymmdd));
  return str(d.string());
}

void EdtResponseProcessor::readFileReject(const std::string& record, const std::string& next) {
  ++rejectedFiles;
  const kvo::ministry::FileReject reject = kvo::ministry::readFileReject(record, next);
  const String detail =
      String(shortDate(reject.date).c_str()) + text(edttext::kFileRejectReason) + String(reject.reason.c_str());
  markSubmission(reject.fileName, detail, edttext::kRejected);
}

// A rejected batch adds to the same count as a rejected file, so one of each shows as 2 in the
// summary. The row is marked for accepted batches as well, with the date alone as its detail.
void EdtResponseProcessor::readBatchEdit(const std::string& record) {
  const kvo::ministry::BatchEdit batch = kvo::ministry::readBatchEdit(record);
  String detail(shortDate(batch.processingDate).c_str());
  if (batch.isRejected) {
    ++rejectedFiles;
    detail = detail + text(edttext::kBatchRejectReason) + String(batch.message.c_str());
  } else {
    ++acceptedBatches;
  }
  markSubmission(batch.fileName, detail, batch.isRejected ? edttext::kRejected : edttext::kAccepted);
}

// Only the batch rows of exactly that file: a missing or blank name marks
// nothing.
void EdtResponseProcessor::markSubmission(const std::string& name, const String& detail, int statusId) {
  namespace mc = col::money;
  // Both sides are trimmed and put in upper case, so blanks and letter case do not matter in the
  // comparison. The node is set with the upper case form too.
  const std::string wanted = kvo::upperText(kvo::trimmedText(name));
  if (wanted.empty()) return;
  Record node;
  node.setString(String(wanted.c_str()), mc::kFilename);
  moneyView.setNodeRecord(node);
  // The matching rows are gathered before the first write, so that the walk through moneyView is
  // over by the time rows change.
  std::vector<Record> rows;
  for (Record row = moneyView.goBeg(); !row.isBlank();) {
    if (kvo::upperText(trimmed(row.getString(mc::kFilename))) == wanted) rows.push_back(row);
    int n = 1;
    row = moneyView.goOffSet(row, n, 0);
    if (n != 1) break;
  }
  for (Record& row : rows) {
    row.setString(text(statusId), mc::kEdtstatus);
    row.setString(detail, mc::kEdtdetail);
    row.setString(runStamp, mc::kEdtstamp);
    String key;
    moneyView.write(row, key);
  }
}

// A difference is just logged: the claim has already been marked when this runs, and neither the
// claim nor the patient is changed. A claim whose patient is not found is passed over silently.
void EdtResponseProcessor::checkHealthNumber(Record& claim, const ErrorRecord& r) {
  String key = claim.getString(claimrec::kClaimPatient);
  int found = 0;
  Record patient = patientView.seek(key, found);
  if (!found) return;
  if (trimmed(patient.getString(col::patient::kHealthno)) == kvo::trimmedText(r.healthNumber)) return;
  LogDataBase::writeLine(String(folder().c_str()),
                         text(edttext::kOtherHealthNumber) + String(r.accountingNumber.c_str()) + String("\r\n"));
}

// Sets the claim that the following item and explanation records belong to. currentClaim is
// blanked first and filled only after a successful match, so a claim that is not marked leaves it
// blank and sends its items to the lines file.
void EdtResponseProcessor::readErrorClaim(const ErrorRecord& r) {
  currentClaim = Record();
  if (r.accountingNumber.empty()) return;
  String key(r.accountingNumber.c_str());
  int found = 0;
  Record claim = claimView.seek(key, found);
  // The row that was found must also carry the accounting number as its claim number. A claim with
  // status R or E is left as it is and treated like one not held.
  const int isClaim = found && trimmed(claim.getString(claimrec::kClaimNo)) == r.accountingNumber;
  const std::string status = isClaim ? trimmed(claim.getString(claimrec::kStatus)) : std::string();
  if (isClaim && status != "R" && status != "E") {
    ++claimErrors;
    claim.setString(String("X"), claimrec::kStatus);
    for (int i = 0; i < kvo::ministry::kErrorCodes; ++i) {
      const std::string& code = r.errorCodes[static_cast<std::size_t>(i)];
      // An empty code leaves the claim's column as it was.
      if (!code.empty()) claim.setString(String(code.c_str()), claimrec::kErrorCode1 + i);
    }
    claim.setLong(1, claimrec::kEdtError);
    claim.setLong(tableviews::dayOf(reportDate), claimrec::kEdtDate);
    String written;
    // The record that write returns replaces the local one and becomes currentClaim. Its key then
    // sets the node of itemView, which readErrorItem walks without setting a node itself.
    claim = claimView.write(claim, written);
    Record node;
    node.setString(claim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
    itemView.setNodeRecord(node);
    currentClaim = claim;
    checkHealthNumber(claim, r);
    return;
  }
  ++linesNotHeld;
  appendErrorLine(str(text(edttext::kClaimLine)) + " " + padded(r.accountingNumber, 8) + " " + r.healthNumber + " " +
                  r.versionCode + codes(r));
}

// Looks through the current claim's items for the same fee code, suffix and service day, and stops
// at the first match, even if several items are alike. Without a match currentItem stays blank and
// nothing is written.
void EdtResponseProcessor::readErrorItem(const ErrorRecord& r) {
  currentItem = Record();
  if (currentClaim.isBlank()) {
    appendErrorLine(str(text(edttext::kItemLine)) + " " + r.feeCode + " " + r.suffix + " " + shortDate(r.serviceDate) +
                    " " + padded(r.explanationCode, 2) + codes(r));
    return;
  }
  const long serviceDay = tableviews::dayOf(r.serviceDate);
  for (Record item = itemView.goBeg(); !item.isBlank();) {
    if (trimmed(item.getString(itemrec::kFeeCode)) == kvo::trimmedText(r.feeCode) &&
        trimmed(item.getString(itemrec::kSuffix)) == kvo::trimmedText(r.suffix) &&
        item.getLong(itemrec::kServiceDate) == serviceDay) {
      if (!r.explanationCode.empty()) item.setString(String(r.explanationCode.c_str()), itemrec::kEdtExplain);
      for (int i = 0; i < kvo::ministry::kErrorCodes; ++i) {
        const std::string& code = r.errorCodes[static_cast<std::size_t>(i)];
        if (!code.empty()) item.setString(String(code.c_str()), itemrec::kEdtError1 + i);
      }
      String written;
      currentItem = itemView.write(item, written);
      return;
    }
    int n = 1;
    item = itemView.goOffSet(item, n, 0);
    // A step that does not report exactly one row moved ends the walk, so the loop cannot stay on
    // the last row.
    if (n != 1) break;
  }
}

// An explanation goes to the item marked last, one row per record, under that item's key and
// explanation code. It becomes a line in the file only when the claim is not held; for a held
// claim without a matching item it is dropped.
void EdtResponseProcessor::readErrorExplanation(const ErrorRecord& r) {
  if (!currentItem.isBlank()) {
    // The view is opened at the first explanation that needs it, so runs without any do not open
    // the table.
    if (!isExplainViewMade) {
      isExplainViewMade = 1;
      namespace ec = col::expcode;
      List links(1);
      addLink(links, ec::kKey, kKey, ec::kKey, 0);
      for (int c : {ec::kItemkey, ec::kExplcode, ec::kText}) addLink(links, c, kCharacter, c, 0);
      openView(explainView, links, {tbl::kExpcode}, 0, String(dataDirectory.c_str()));
    }
    Record row;
    row.setString(currentItem.getString(itemrec::kItemKey), col::expcode::kItemkey);
    row.setString(currentItem.getString(itemrec::kEdtExplain), col::expcode::kExplcode);
    row.setString(String(r.text.c_str()), col::expcode::kText);
    String key;
    explainView.write(row, key);
    return;
  }
  if (currentClaim.isBlank()) appendErrorLine(str(text(edttext::kExplainLine)) + r.text);
}

// The file of lines about claims this practice cannot mark: made with its
// three header lines on the first line of any kind.
void EdtResponseProcessor::appendErrorLine(const std::string& line) {
  // The path is set once and then kept, so lines from later response files are added to this same
  // file, in the inbox and under the name of the first one.
  if (errorFilePath.empty()) {
    const std::string folder = inbox + "ARC\\NONQIRA";
    Qel::rasMakeDir(String((folder + "\\").c_str()));
    errorFilePath = folder + "\\" + fileName;
    // Binary mode keeps the written "\r\n" as it is; text mode on Windows would add another
    // carriage return.
    errorFile.open(errorFilePath, std::ios::binary | std::ios::trunc);
    for (int id : {edttext::kHeader1, edttext::kHeader2, edttext::kHeader3}) errorFile << str(text(id)) << "\r\n";
  }
  if (!errorFile.is_open()) errorFile.open(errorFilePath, std::ios::binary | std::ios::app);
  errorFile << line << "\r\n";
}

// The unread files are added on a second line, their names joined by commas: "A" and "B" give "A,
// B".
String EdtResponseProcessor::summaryLine() const {
  String line = String(std::to_string(rejectedFiles).c_str()) + text(edttext::kSummaryRejected) +
                String(std::to_string(acceptedBatches).c_str()) + text(edttext::kSummaryAccepted) +
                String(std::to_string(claimErrors).c_str()) + text(edttext::kSummaryErrors);
  if (unreadFiles.empty()) return line;
  std::string names;
  for (const std::string& name : unreadFiles) names += (names.empty() ? "" : ", ") + name;
  return line + String("\r\n") + text(edttext::kSummaryUnread) + String(names.c_str()) +
         text(edttext::kSummaryUnreadEnd);
}

String EdtResponseProcessor::nonQiraLine() const {
  return String(std::to_string(linesNotHeld).c_str()) + text(edttext::kNonQira);
}

// Returning early leaves done at 0, so a later continueWork call tries again. The counts of zero
// are passed over in silence: a run that found nothing shows no message and just sets done.
void EdtResponseProcessor::reportResults() {
  // The summary waits for a transfer's or a report's own windows.
  if (Qel::onModal) return;
  if (DocumentFrame::get().reportQueue().isRunning()) return;
  // Message boxes let timers and other events run, so this is set before the first box and cleared
  // after the last. done is set at the very end, once the user has answered them.
  isSummaryShown = 1;
  Record answers;
  if (rejectedFiles || acceptedBatches || claimErrors || !unreadFiles.empty()) {
    MessageBeep(0);
    Message::make(summaryLine().pText(), text(edttext::kSummaryTitle).pText(), Message::kOk, Message::kInformation, 1,
                  answers);
  }
  if (linesNotHeld) {
    MessageBeep(0);
    Message::make(nonQiraLine().pText(), text(edttext::kSummaryTitle).pText(), Message::kOk, Message::kInformation, 1,
                  answers);
    if (openErrorFile) openErrorFile(errorFilePath);
  }
  isSummaryShown = 0;
  done = 1;
}
