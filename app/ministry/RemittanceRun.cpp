/*
 * Reads remittance files from a doctor's inbox or a diskette and posts their payments to claims,
 * service items, statements and the remittance tables. beginRun comes first; processRaFiles is
 * then called repeatedly, and each call does one step: find a file, open it, read for a time
 * slice, or finish it. Lines pass from the buffer through takeLine to reconcile, which sends claim
 * headers to matchHeader and item lines to postItem. currentClaim ties the two together, and its
 * changes wait in pendingClaim until the next header or the end of the file. Lines that an earlier
 * copy already posted are replayed without posting.
 */
#include "app/ministry/RemittanceRun.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/claims/ClaimLayout.h"
#include "app/claims/rules/PlainFileName.h"
#include "app/documents/InboxArchive.h"
#include "app/documents/TableViews.h"
#include "app/ministry/ClaimBatchEngine.h"
#include "app/ministry/FrameDataFolder.h"
#include "app/ministry/RemittanceDoctorLayout.h"
#include "app/ministry/RemittanceText.h"
#include "app/ministry/formats/ReceivedLines.h"
#include "app/ministry/formats/RemittanceCopies.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

using kvo::ministry::RaField;
using kvo::ministry::RaLineResult;
using kvo::ministry::RaRecord;
using tableviews::addLink;
using tableviews::openView;

namespace {

constexpr long kCharacter = Link::linkCharacter;
constexpr long kKey = 0x88;
constexpr long kNode0 = 0x10000000;
constexpr int kButtonOk = 8;
constexpr int kIconExclamation = 1;

String text(int id) { return String(id, 1); }

String trimmed(String s) { return s.trim(); }

String amountText(long cents) {
  String out;
  out.decimal(cents);
  return out;
}

long cents(Record& r, int field) { return r.getString(field).valueLong(); }

// Keys are trimmed here so that padded and unpadded forms of one key are equal in the sets and
// lists of posted claims and items.
std::string keyOf(Record& r, int field) { return std::string(trimmed(r.getString(field)).pText()); }

String leftTrimmed(const String& s) {
  const std::string text(s.pText());
  // For a text of blanks alone find_first_not_of answers npos; the minimum turns that into the
  // length, so substr gives an empty text instead of throwing.
  return tableviews::text(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

// The practice's claim number a claim header names.
String accountingNumber(const RaRecord& record) { return trimmed(tableviews::text(record.field(5).text)); }

String number(std::size_t n) { return String(std::to_string(n).c_str()); }

// Answers 0 when the file cannot be opened or a read fails midway. In the second case bytes holds
// a part of the file, so it may be used only after a 1.
int readWholeFile(const std::string& path, std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  bytes.clear();
  char block[4096];
  DWORD got = 0;
  // The loop below ends with 0 here after a failed read and with 1 after a successful read of zero
  // bytes, the end of the file.
  int isRead = 1;
  while ((isRead = ReadFile(h, block, sizeof block, &got, nullptr) != 0) && got > 0) bytes.append(block, got);
  CloseHandle(h);
  return isRead;
}

// The name with its first character replaced by "R": the name of the run in
// the batch journal.
String runFileName(const String& name) {
  std::string s(name.pText());
  if (!s.empty()) s[0] = 'R';
  return tableviews::text(s);
}

// Record-action broadcasts stay off while a posting changes several rows.
class QuietBroadcasts {
 public:
  // The former setting is saved and put back, not simply switched on, so a block inside another
  // quiet one does not turn broadcasts on early. Leaving by a return restores it too.
  QuietBroadcasts() : saved(Qel::doRecordAction) { Qel::doRecordAction = 0; }
  ~QuietBroadcasts() { Qel::doRecordAction = saved; }
  QuietBroadcasts(const QuietBroadcasts&) = delete;
  QuietBroadcasts& operator=(const QuietBroadcasts&) = delete;

 private:
  std::int16_t saved;
};

// A paid amount is settled when it reaches the submitted one or the item
// carries an R mark.
bool isSettled(long paid, long submitted, Record& item) {
  // With 3500 submitted, 3000 paid is not settled and 3500 is. An item submitted at 0, as addItem
  // makes them, is settled by any paid amount from 0 up.
  return paid >= submitted || trimmed(item.getString(itemrec::kRMark)).length() > 0;
}

// The item a remittance line names: its fee code, suffix and service date.
bool isItemOf(Record& item, const RaRecord& record) {
  return trimmed(item.getString(itemrec::kFeeCode)) == trimmed(tableviews::text(record.field(4).text)) &&
         trimmed(item.getString(itemrec::kSuffix)) == trimmed(tableviews::text(record.field(5).text)) &&
         item.getLong(itemrec::kServiceDate) == tableviews::dayOf(record.field(2).number);
}

// A blank code and 35 are no rejection; any other code is.
bool isRejectCode(const String& code) {
  String c = code;
  c.trim();
  return c.length() > 0 && !(c == String("35"));
}

}  // namespace

RemittanceRun::RemittanceRun(BatchEngineHost& owner) : host(owner) {}

RemittanceRun::~RemittanceRun() {
  // A run can be dropped between two steps while its file is still open.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void RemittanceRun::makeViews() {
  const String& folder = tableFolder;
  // beginRun comes here for each run, and the views opened the first time stay in use.
  if (isViewsMade) return;
  isViewsMade = 1;
  namespace cc = col::claim;
  {
    List links(1);
    addLink(links, claimrec::kClaimKey, kKey, cc::kClaimkey, 0);
    addLink(links, claimrec::kClaimPatient, kCharacter, cc::kPatkey, 0);
    addLink(links, claimrec::kDoctor, kCharacter, cc::kDoctor, 0);
    addLink(links, claimrec::kRaStamp, kCharacter, cc::kRaref, 0);
    addLink(links, claimrec::kStatementKey, kCharacter, cc::kStmtkey, 0);
    addLink(links, claimrec::kRaDate, Link::linkDate, cc::kRadate, 0);
    addLink(links, claimrec::kEntryDate, Link::linkDate, cc::kEntrydate, 0);
    addLink(links, claimrec::kStatus, kCharacter, cc::kStatus, 0);
    addLink(links, claimrec::kClaimNo, kCharacter, cc::kClaimno, 0);
    addLink(links, claimrec::kMohClaimNo, kCharacter, cc::kMohclaimno, 0);
    addLink(links, claimrec::kOpen, kCharacter, cc::kPaid, 0);
    addLink(links, claimrec::kAmount, kCharacter, cc::kAmount, 0);
    addLink(links, claimrec::kAdjust, kCharacter, cc::kAdjust, 0);
    addLink(links, claimrec::kRaFile, kCharacter, cc::kRafile, 0);
    // Ordered by claim number, because beginHeader seeks a claim by the number that the remittance
    // names.
    openView(claimView, links, {tbl::kClaim}, tag::claim::kClaimno, folder);
  }
  {
    namespace sc = col::service;
    List links(1);
    addLink(links, itemrec::kItemKey, kKey, sc::kItemkey, 0);
    // The claim key is the node of this view: takeClaim sets it, and claimItems then walks the
    // items of that one claim. Without the node set first the walk would not be tied to the
    // current claim.
    addLink(links, itemrec::kClaimKey, kCharacter | kNode0, sc::kClaimkey, 0, 0);
    addLink(links, itemrec::kFeeCode, kCharacter, sc::kFeecode, 0);
    addLink(links, itemrec::kSuffix, kCharacter, sc::kSuffix, 0);
    addLink(links, itemrec::kDiagCode, kCharacter, sc::kDiagcode, 0);
    addLink(links, itemrec::kUnits, kCharacter, sc::kUnits, 0);
    addLink(links, itemrec::kPercent, kCharacter, sc::kPercent, 0);
    addLink(links, itemrec::kRMark, kCharacter, sc::kRflag, 0);
    addLink(links, itemrec::kServiceDate, Link::linkDate, sc::kServdate, 0);
    addLink(links, itemrec::kFeeSubmitted, kCharacter, sc::kFeesub, 0);
    addLink(links, itemrec::kFeePaid, kCharacter, sc::kFeepaid, 0);
    addLink(links, itemrec::kRaDate, Link::linkDate, sc::kRadate, 0);
    addLink(links, itemrec::kExplCode, kCharacter, sc::kExplcode, 0);
    addLink(links, itemrec::kEntryDate, Link::linkDate, sc::kEntrydate, 0);
    openView(serviceView, links, {tbl::kService}, tag::service::kClaimkey, folder);
  }
  {
    namespace dc = col::doctor;
    namespace F = remittancedoctor;
    List links(1);
    addLink(links, F::kKey, kKey, dc::kKey, 0);
    addLink(links, F::kSurname, kCharacter, dc::kSurname, 0);
    addLink(links, F::kFirstName, kCharacter, dc::kFirstname, 0);
    addLink(links, F::kProvider, kCharacter, dc::kProvider, 0);
    addLink(links, F::kGroup, kCharacter, dc::kGroupno, 0);
    openView(doctorView, links, {tbl::kDoctor}, tag::doctor::kKey, folder);
  }
  {
    namespace pc = col::patient;
    List links(1);
    addLink(links, pc::kPatkey, kKey, pc::kPatkey, 0);
    addLink(links, pc::kStatus, kCharacter, pc::kStatus, 0);
    addLink(links, pc::kStatusref, kCharacter, pc::kStatusref, 0);
    openView(patientView, links, {tbl::kPatient}, tag::patient::kPatkey, folder);
  }
  {
    namespace xc = col::payxclai;
    List links(1);
    addLink(links, xc::kStmtkey, kKey, xc::kStmtkey, 0);
    addLink(links, xc::kPaid, kCharacter, xc::kPaid, 0);
    addLink(links, xc::kAdjust, kCharacter, xc::kAdjust, 0);
    openView(statementView, links, {tbl::kPayxclai}, tag::payxclai::kStmtkey, folder);
  }
  tables.makeViews(folder);
}

void RemittanceRun::beginRun(const String& stamp, const String& tablesFolder, const String& folder) {
  // Set before makeViews, which opens the tables in this folder.
  tableFolder = tablesFolder;
  dataDirectory = folder;
  makeViews();
  batchStamp = stamp;
  raFileFound = raForeignClaims = raMoreFiles = rejectedLines = 0;
  repeatedFiles = oddAmounts = 0;
  cutFiles.clear();
  unreadFiles.clear();
  claimWritesFailed = 0;
  tables.failedWrites = 0;
  // Step 0 makes the next processRaFiles look for a file.
  step = 0;
}

void RemittanceRun::progress(const String& line) { host.appendProgressLine(line); }

void RemittanceRun::progress(int textId, const String& more) { progress(text(remittancetext::kProcessing) + text(textId) + more); }

String RemittanceRun::folderFor(Record& doctor, int isDiskette, const String& driveLetter) {
  // Drive letter A gives the folder A:\, without regard to the doctor.
  if (isDiskette) return driveLetter + String(":\\");
  std::string path(dataDirectory.pText());
  if (path.empty()) path = kvo::ministry::frameDataFolder();
  const std::string group(trimmed(doctor.getString(remittancedoctor::kGroup)).pText());
  const std::string provider(trimmed(doctor.getString(remittancedoctor::kProvider)).pText());
  const std::string doctorFolder = group.empty() || group == "0000" ? provider : group;
  // The name comes from a record and becomes part of a path, so one that is not a plain file name
  // is refused. stepFiles takes the empty answer as the sign to report it.
  if (!isPlainFileName(doctorFolder)) return String();
  return tableviews::text(path + "RAS\\DRS\\" + doctorFolder + "\\IN\\MOH\\");
}

// The first remittance file of the folder, or with wantAfter the first one
// after the current file name; a diskette's files are taken whether
// read-only or not, an inbox's only once marked read-only (complete).
int RemittanceRun::findFile(const String& where, int isDiskette, String& name, int wantAfter) {
  const String pattern("P*.*");
  // wantAfter plays no part for an inbox: finishFile archives the file it has read before it
  // searches again, so the first file found is the next one.
  if (!isDiskette) {
    if (!Qel::rasFindFirst(search, where, name, pattern, 0, String())) return 0;
    return 1;
  }
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((std::string(where.pText()) + "P*.*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  // Without wantAfter the first file that is not a directory is taken. With it, and P2 as the
  // current file among P1, P2 and P3, the loop passes P1, flips this at P2 and answers P3. If the
  // current name is not met, the answer is 0.
  int isPastCurrent = !wantAfter;
  int result = 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (isPastCurrent) {
      name = String(found.cFileName);
      result = 1;
      break;
    }
    if (String(found.cFileName) == fileName) isPastCurrent = 1;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return result;
}

// Each step writes in a block of its own: a block the server did not keep
// is reported claim by claim, and its file stays in the inbox. A message
// ends the block first: nothing else the program does while it is shown
// joins the block.
int RemittanceRun::processRaFiles(Record& doctor, int isDiskette, const String& driveLetter) {
  // Answers 0 while the file needs more steps, 1 when it is finished or there was none to read,
  // and -1 when it could not be opened or read. After a finished file raMoreFiles tells whether
  // another one waits.
  beginBlock();
  const int rc = stepFiles(doctor, isDiskette, driveLetter);
  endBlock();
  return rc;
}

void RemittanceRun::beginBlock() {
  blockClaims.clear();
  block.begin();
}

int RemittanceRun::endBlock() {
  if (block.end()) return 1;
  claimWritesFailed += static_cast<int>(block.rows());
  // Stays set through the later steps of the file, until openFile clears it, so one lost block is
  // enough for finishFile to leave the file in the inbox.
  isFileIncomplete = 1;
  for (const std::string& claimNo : blockClaims) {
    progress(text(remittancetext::kClaimNotWritten) + tableviews::text(claimNo));
  }
  return 0;
}

void RemittanceRun::noteBlockClaim(Record& claim) {
  const std::string claimNo = keyOf(claim, claimrec::kClaimNo);
  // An item and its claim both note the claim number in the same block; it is kept once so that a
  // lost block names the claim once.
  if (std::find(blockClaims.begin(), blockClaims.end(), claimNo) == blockClaims.end()) blockClaims.push_back(claimNo);
}

int RemittanceRun::stepFiles(Record& doctor, int isDiskette, const String& driveLetter) {
  // Worked out anew at each step, and finishFile archives and searches in it. The caller must
  // therefore pass the same doctor, diskette flag and drive until the file is finished.
  folder = folderFor(doctor, isDiskette, driveLetter);
  isDisketteDoctor = isDiskette;
  switch (step) {
    case 0: {
      // The money rows start with the doctor whose folder is read; takeClaim moves them to the
      // doctor of each claim it takes.
      moneyDoctor = trimmed(doctor.getString(remittancedoctor::kKey));
      moneyDoctorRow = doctor;
      String name;
      if (folder.length() == 0) {
        progress(text(remittancetext::kBadFolderName) + trimmed(doctor.getString(remittancedoctor::kGroup)) +
                 String(" ") + trimmed(doctor.getString(remittancedoctor::kProvider)));
        return 1;
      }
      if (!findFile(folder, isDiskette, name, 0)) {
        progress(text(remittancetext::kNoFileIn) + folder);
        // The step stays 0, so the next call starts a fresh search, possibly for another doctor.
        return 1;
      }
      raFileFound = 1;
      fileName = name;
      step = 1;
      return 0;
    }
    case 1:
      openFile();
      return file == INVALID_HANDLE_VALUE ? -1 : 0;
    case 2:
      readBlocks();
      // A file closed with step 3 has been read normally and goes on to finishFile. A file closed
      // with any other step was abandoned, which is reported as -1.
      return file == INVALID_HANDLE_VALUE && step != 3 ? -1 : 0;
    default:
      finishFile();
      return 1;
  }
}

void RemittanceRun::openFile() {
  progress(text(remittancetext::kOpenFile) + fileName);
  buffer.clear();
  lineNumber = 0;
  isFileHeaderSeen = isFileRepeated = 0;
  recordsRead = 0;
  replayLines = 0;
  isHeaderDeferred = 0;
  // Blank until a header's claim is taken, so that items at the start of this file cannot be
  // posted to the last claim of the file before.
  currentClaim = Record();
  pendingClaim = Record();
  postedFromFile.clear();
  isFileIncomplete = 0;
  tables.beginFile(fileName, runFileName(fileName), batchStamp);
  const std::string path = std::string(folder.pText()) + fileName.pText();
  file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    step = 0;
    endBlock();
    host.showMessage(text(remittancetext::kCannotOpen) + tableviews::text(path), text(remittancetext::kErrorTitle),
                     kButtonOk, kIconExclamation);
    return;
  }
  step = 2;
}

// A step takes lines until its slice is over, a line at a time, so that a
// block's lines do not run it past the slice; lines left in the buffer go
// first in the next step.
void RemittanceRun::readBlocks() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sliceMs);
  // Lines left over from the last step use up the slice first. When they fill it, nothing more is
  // read now, which keeps the buffer from growing.
  if (!takeLines(false, until)) return;
  if (isFileRepeated) {
    // A repeat is closed like a file read to its end, so finishFile still archives it and it does
    // not come up again.
    closeFile();
    return;
  }
  char block[kBlockSize];
  do {
    DWORD got = 0;
    if (!ReadFile(file, block, sizeof block, &got, nullptr)) {
      // Done before the block ends, because abandoning writes the pending claim and those rows
      // belong to this block.
      abandonFile();
      endBlock();
      host.showMessage(text(remittancetext::kReadFailed) + fileName, text(remittancetext::kErrorTitle), kButtonOk,
                       kIconExclamation);
      return;
    }
    if (got == 0) {
      // At the end a last line without a line end is taken too. If the slice runs out first, the
      // file stays open; the next step again reads zero bytes and comes back here for the rest.
      if (takeLines(true, until) || isFileRepeated) closeFile();
      return;
    }
    // A block can end in the middle of a line; the buffer holds that part until the next block
    // brings the remainder.
    buffer.append(std::string_view(block, got));
    const bool isSliceLeft = takeLines(false, until);
    if (isFileRepeated) {
      closeFile();
      return;
    }
    if (!isSliceLeft) return;
  } while (std::chrono::steady_clock::now() < until);
}

void RemittanceRun::closeFile() {
  CloseHandle(file);
  // Marked as closed so that the destructor does not close it a second time.
  file = INVALID_HANDLE_VALUE;
  buffer.clear();
  step = 3;
}

void RemittanceRun::abandonFile() {
  // Items of the pending claim are already written, so the claim's own totals must follow them
  // even when the rest of the file cannot be read.
  writePending();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (step == 2) progress(text(remittancetext::kFileKept) + fileName);
  step = 0;
}

// The file is archived only once every row it wrote is on the server. A
// file that gave no record at all is archived too (in the inbox it would
// stand before the doctor's later files in every run), and said so.
void RemittanceRun::finishFile() {
  // The last claim has no later header to write it. It must be written before the block ends, and
  // the block must end before the test of isFileIncomplete, or a loss among these rows would go
  // unseen and the file would be archived.
  writePending();
  endBlock();
  const int isUnread = !isFileRepeated && recordsRead == 0;
  String next;
  if (isDisketteDoctor) {
    if (isUnread) noteUnread(String());
    // A diskette's files stay where they are, so the search has to go past the current name or it
    // would find the same file again.
    raMoreFiles = findFile(folder, 1, next, 1);
  } else if (isFileIncomplete) {
    progress(text(remittancetext::kFileKept) + fileName);
    // The kept file would be found again at once, so no further file is announced for this inbox.
    raMoreFiles = 0;
  } else {
    if (isUnread) noteUnread(text(remittancetext::kNoRecordsEnd));
    archiveFile();
    raMoreFiles = findFile(folder, 0, next, 0);
  }
  step = 0;
}

void RemittanceRun::archiveFile() { kvo::archiveInboxFile(folder, fileName); }

void RemittanceRun::noteUnread(const String& where) {
  const String what = text(remittancetext::kNoRecords) + fileName + where;
  progress(text(remittancetext::kProcessing) + what);
  unreadFiles.push_back(what);
}

// Answers true when the buffer gives no further line or the file proved a repeat, and false when
// time ran out. The clock is looked at after a line is taken, so a step gets on even when its
// slice is already over.
bool RemittanceRun::takeLines(bool isAtEnd, std::chrono::steady_clock::time_point until) {
  std::string line;
  while (!isFileRepeated && buffer.take(isAtEnd, line)) {
    ++lineNumber;
    takeLine(line, isAtEnd);
    if (std::chrono::steady_clock::now() >= until) return false;
  }
  return true;
}

// The lines an earlier copy of the remittance read were reported with it.
void RemittanceRun::takeLine(const std::string& line, bool isAtEnd) {
  RaRecord record;
  const RaLineResult result = kvo::ministry::parseRaLine(line, layout, record);
  if (result == RaLineResult::Empty) return;
  if (result == RaLineResult::Parsed) {
    ++recordsRead;
    reconcile(record);
    if (lineNumber > replayLines && !isFileRepeated) noteOddAmounts(record);
    return;
  }
  if (lineNumber <= replayLines) return;
  ++rejectedLines;
  MessageBeep(0);
  if (result == RaLineResult::Rejected) {
    progress(remittancetext::kInputError);
  } else {
    progress(remittancetext::kLine, number(lineNumber) + text(remittancetext::kLineTooShort));
  }
  // A bad line shows a cut file only if it is the last, has no line end and follows at least one
  // proper record. A file without any record is reported by finishFile instead.
  if (!isAtEnd || buffer.wasLineEnded() || recordsRead == 0) return;
  const String cut = fileName + text(remittancetext::kEndsInside) + number(lineNumber) +
                     text(remittancetext::kEndsInsideEnd);
  progress(text(remittancetext::kProcessing) + cut);
  cutFiles.push_back(cut);
}

// Only the digits of an amount are read; one that holds other characters
// is named, so that the user can check what was posted.
void RemittanceRun::noteOddAmounts(const RaRecord& record) {
  for (int n = 2; n <= RaRecord::kFields; ++n) {
    const RaField& field = record.field(n);
    if (field.type != RaField::Type::Amount || !field.hasOtherCharacters) continue;
    ++oddAmounts;
    progress(text(remittancetext::kOddAmount) + fileName + String(", ") + text(remittancetext::kLine) +
             number(lineNumber) + String(", HR") + number(static_cast<std::size_t>(record.kind)) + String(" ") +
             number(field.firstColumn) + String("-") + number(field.lastColumn) + String(" \"") +
             tableviews::text(field.text) + String("\"") + text(remittancetext::kOddAmountRead) +
             leftTrimmed(amountText(static_cast<long>(field.number))));
  }
}

int RemittanceRun::isRepeatedFile(const RaRecord& header) {
  // The first file header decides for the whole file; later ones in it are not compared again.
  if (isFileHeaderSeen) return 0;
  isFileHeaderSeen = 1;
  const std::vector<String> earlier = tables.processedFilesOf(header, moneyDoctorRow);
  if (earlier.empty()) return 0;
  for (const String& name : earlier) {
    // One kept file among the earlier names is enough: the file is then read from its first line,
    // with no lines to replay.
    if (isKeptFile(name)) return 0;
  }
  String readFrom;
  if (!isReadBefore(earlier, readFrom)) {
    progress(text(remittancetext::kContinued) + fileName + text(remittancetext::kContinuedOf) + trimmed(readFrom) +
             text(remittancetext::kContinuedEnd));
    return 0;
  }
  // This flag stops takeLines and makes readBlocks close the file, so no line after the header is
  // posted.
  isFileRepeated = 1;
  ++repeatedFiles;
  MessageBeep(0);
  progress(text(remittancetext::kRepeated) + fileName + text(remittancetext::kRepeatedOf) + trimmed(readFrom) +
           text(remittancetext::kRepeatedEnd));
  return 1;
}

// This file against each earlier copy of its remittance: a repeat unless
// every copy read only a beginning of it (a copy cut short in a transfer).
// Then the lines the longest copy read are passed over. A copy that cannot
// be read back cannot be compared: nothing is posted twice.
int RemittanceRun::isReadBefore(const std::vector<String>& earlier, String& readFrom) {
  readFrom = earlier.front();
  std::string current;
  // The file is already open for the run; both opens share reading, so this second one can
  // succeed. If it cannot be read, the file is treated as a repeat.
  if (!readWholeFile(std::string(folder.pText()) + fileName.pText(), current)) return 1;
  std::size_t linesRead = 0;
  String longest = readFrom;
  for (const String& name : earlier) {
    readFrom = name;
    std::string copy;
    if (!readEarlierCopy(name, copy)) return 1;
    const kvo::ministry::RemittanceOverlap overlap = kvo::ministry::compareRemittanceCopies(copy, current);
    if (overlap.isRepeat) return 1;
    // With copies that read 40 and then 25 lines, the first sets 40 and the second is passed over,
    // so replayLines becomes 40. Of copies equally long the later one is named.
    if (overlap.linesRead >= linesRead) {
      linesRead = overlap.linesRead;
      longest = name;
    }
  }
  readFrom = longest;
  replayLines = linesRead;
  return 0;
}

// An inbox's files read before are in its archive; a diskette's stay where
// they are.
int RemittanceRun::readEarlierCopy(const String& name, std::string& bytes) const {
  // The name comes from a table and is joined to a path, so one that is not plain is refused.
  // isReadBefore then takes the file as a repeat.
  const std::string plain(trimmed(name).pText());
  if (!isPlainFileName(plain)) return 0;
  const std::string where = std::string(folder.pText()) + (isDisketteDoctor ? "" : "ARC\\");
  return readWholeFile(where + plain, bytes);
}

// The same file, left in the inbox by a run that stopped in it (a block the
// server did not keep, a read that failed): it is read again to the end,
// and the claims that run posted are passed over as already processed. A
// file of that name in the archive was read to its end before.
int RemittanceRun::isKeptFile(const String& earlier) const {
  return !isDisketteDoctor && trimmed(earlier) == trimmed(fileName) && !kvo::isInboxFileArchived(folder, fileName);
}

void RemittanceRun::reconcile(const RaRecord& record) {
  // The header must be judged before the next test, since isRepeatedFile sets the replayLines that
  // the test relies on.
  if (record.kind == 1 && isRepeatedFile(record)) return;
  if (lineNumber <= replayLines) {
    replay(record);
    return;
  }
  // Called for each line past the replayed ones, but it writes only when a replayed header is
  // still waiting.
  writeFileHeader();
  switch (record.kind) {
    case 1:
      // Item lines carry no payment date of their own here: postings and replayed items use this
      // one until the next file header.
      paymentDate = tableviews::dayOf(record.field(2).number);
      tables.writeMoney(moneyDoctor);
      tables.writeInfo(record, moneyDoctorRow);
      break;
    case 4: matchHeader(record); break;
    case 5: postItem(record); break;
    case 6:
    case 7:
    case 8:
      tables.writeMoney(moneyDoctor);
      tables.writeInfo(record, moneyDoctorRow);
      break;
    default: break;
  }
}

void RemittanceRun::replay(const RaRecord& record) {
  switch (record.kind) {
    case 1:
      paymentDate = tableviews::dayOf(record.field(2).number);
      // Kept as a copy together with its doctor, because the replayed claims after it change
      // moneyDoctor before the header is written.
      deferredHeader = record;
      deferredDoctor = moneyDoctor;
      deferredDoctorRow = moneyDoctorRow;
      isHeaderDeferred = 1;
      break;
    case 4: replayHeader(record); break;
    case 5: replayItem(record); break;
    // Lines of other kinds were recorded with the earlier copy and leave nothing to restore.
    default: break;
  }
}

// The rows of a file header an earlier copy read, once the file posts a
// line of its own: this file is then found as a copy read before.
void RemittanceRun::writeFileHeader() {
  if (!isHeaderDeferred) return;
  // Cleared first, so the header is written once however many lines follow.
  isHeaderDeferred = 0;
  tables.writeMoney(deferredDoctor);
  tables.writeInfo(deferredHeader, deferredDoctorRow);
  // The header went under the doctor it was read with; this returns the money rows to the doctor
  // of the claim now being posted.
  tables.writeMoney(moneyDoctor);
}

Record RemittanceRun::doctorByKey(const String& key) {
  String k = key;
  int found = 0;
  Record row = doctorView.seek(k, found);
  if (!found) return Record();
  // The key of the row found is compared again, so a row with another key gives a blank record and
  // not the wrong doctor.
  return trimmed(row.getString(remittancedoctor::kKey)) == trimmed(key) ? row : Record();
}

// A claim header: the claim it names, with its doctor; blank when it names
// none of this practice's.
Record RemittanceRun::beginHeader(const RaRecord& record, Record& doctor, int& isClaim) {
  // The postings of the claim before are written first, so that a later
  // header of the same claim reads them back.
  writePending();
  // Items paid are remembered per header, so a later header of the same claim may pay the same
  // items again.
  postedFromHeader.clear();
  currentHeader = record;
  const std::int16_t wasOdometer = Qel::isOdometer;
  Qel::isOdometer = 1;
  // Each header draws a new number, even when it names no claim or is only replayed; its head and
  // item rows are written with it. The odometer setting is on just for this call and then put
  // back.
  currentSequence = (*Qel::pApplic())->nextNumber(0, 0, 0);
  Qel::isOdometer = wasOdometer;
  // Blank from here until takeClaim, so that items under a header that matches nothing are not
  // posted to the claim before it.
  currentClaim = Record();
  const String key = accountingNumber(record);
  int found = 0;
  Record claim;
  String sought = key;
  if (key.length() > 0) claim = claimView.seek(sought, found);
  // The number found must equal the one sought, and a blank number names no claim.
  isClaim = found && key.length() > 0 && trimmed(claim.getString(claimrec::kClaimNo)) == key;
  doctor = Record();
  if (!isClaim) return Record();
  isStatusFixed = 0;
  doctor = doctorByKey(claim.getString(claimrec::kDoctor));
  const String provider = trimmed(tableviews::text(record.field(4).text));
  // The claim must also belong to the provider the header names. When it does not, the answer is
  // blank while isClaim stays 1, which is how matchHeader tells this case from a number unknown
  // here.
  if (doctor.isBlank() || !(trimmed(doctor.getString(remittancedoctor::kProvider)) == provider)) return Record();
  return claim;
}

void RemittanceRun::takeClaim(Record& claim, Record& doctor) {
  Record node;
  // Only the claim key is filled in; it sets the node by which claimItems finds this claim's
  // items, so it must precede any item line.
  node.setString(claim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
  serviceView.setNodeRecord(node);
  moneyDoctor = trimmed(claim.getString(claimrec::kDoctor));
  moneyDoctorRow = doctor;
  currentClaim = claim;
}

void RemittanceRun::matchHeader(const RaRecord& record) {
  Record doctor;
  int isClaim = 0;
  Record claim = beginHeader(record, doctor, isClaim);
  const String key = accountingNumber(record);
  if (!isClaim) {
    tables.writeMoney(moneyDoctor);
    // A header without a number is invalid but does not count as another practice's claim.
    if (key.length() > 0) raForeignClaims = 1;
  }
  if (claim.isBlank()) {
    progress(remittancetext::kInvalidClaim);
    Record none;
    // The header is still recorded, with a blank claim.
    tables.writeHead(none, record, currentSequence);
    return;
  }
  const std::string claimKey = keyOf(claim, claimrec::kClaimKey);
  // A claim that bears this file's name was posted by an earlier run, unless this run put the name
  // there. postedFromFile tells the two apart, so a second header of a claim in one file is still
  // posted.
  if (trimmed(claim.getString(claimrec::kRaFile)) == fileName && !postedFromFile.count(claimKey)) {
    progress(remittancetext::kAlreadyProcessed);
    return;
  }
  {
    QuietBroadcasts quiet;
    claim.setString(tableviews::text(record.field(3).text), claimrec::kMohClaimNo);
    // The status holds if no item line follows; the items' postings set it anew.
    claim.setString(String("R"), claimrec::kStatus);
    // Returning before takeClaim leaves currentClaim blank, so no payment is added to a claim that
    // could not be written.
    if (!writeClaim(claim)) return;
  }
  postedFromFile.insert(claimKey);
  takeClaim(claim, doctor);
  tables.writeMoney(moneyDoctor);
  progress(text(remittancetext::kProcessing) + key + text(remittancetext::kSeparator) + text(remittancetext::kDoctor) +
           trimmed(doctor.getString(remittancedoctor::kSurname)) + String(", ") +
           trimmed(doctor.getString(remittancedoctor::kFirstName)));
}

// A header an earlier copy posted: its claim is taken again, without a
// write, for the items of it that copy did not reach.
void RemittanceRun::replayHeader(const RaRecord& record) {
  Record doctor;
  int isClaim = 0;
  Record claim = beginHeader(record, doctor, isClaim);
  if (claim.isBlank()) return;
  progress(remittancetext::kAlreadyProcessed);
  // Marks the claim as this file's own, so that a later header of it beyond the replayed lines is
  // not passed over as already processed.
  postedFromFile.insert(keyOf(claim, claimrec::kClaimKey));
  takeClaim(claim, doctor);
}

// Of items alike in code, suffix and date, a line pays one its claim header
// has not paid yet, the first not paid in full before others; when the
// header's lines have paid every one, the last not paid in full, else the
// last one.
int RemittanceRun::chooseItem(std::vector<Record>& items, const RaRecord& record) {
  // Say two items are alike, the first settled and the second open. The first line takes the
  // second item, because an open one replaces a settled fresh one; the next line takes the first,
  // the only one not yet posted. A third line finds none fresh and falls back to chosen. The
  // answer is -1 when no item matches, and postItem then adds one.
  int fresh = -1;
  int freshOpen = 0;
  int chosen = -1;
  int chosenOpen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Record& item = items[i];
    if (!isItemOf(item, record)) continue;
    const int index = static_cast<int>(i);
    const int isOpen = !isSettled(cents(item, itemrec::kFeePaid), cents(item, itemrec::kFeeSubmitted), item);
    if (!postedFromHeader.count(keyOf(item, itemrec::kItemKey)) && (fresh < 0 || (isOpen && !freshOpen))) {
      fresh = index;
      freshOpen = isOpen;
    }
    // A later item replaces the choice if it is open or if no open one was met: open then settled
    // keeps the first, while settled then settled gives the second.
    if (chosen < 0 || isOpen || !chosenOpen) {
      chosen = index;
      chosenOpen = isOpen;
    }
  }
  return fresh >= 0 ? fresh : chosen;
}

std::vector<Record> RemittanceRun::claimItems() {
  std::vector<Record> items;
  for (Record item = serviceView.goBeg(); !item.isBlank();) {
    items.push_back(item);
    int n = 1;
    item = serviceView.goOffSet(item, n, 0);
    // An offset other than 1 means there was no next item to move to; going on would list a row
    // twice or not end.
    if (n != 1) break;
  }
  return items;
}

// The item an earlier copy's line paid is the first of its code, suffix
// and date that bears this remittance's payment date and no other line of
// the header took: of items alike, the next line pays another.
void RemittanceRun::replayItem(const RaRecord& record) {
  if (currentClaim.isBlank()) return;
  for (Record& item : claimItems()) {
    const std::string key = keyOf(item, itemrec::kItemKey);
    if (isItemOf(item, record) && item.getLong(itemrec::kRaDate) == paymentDate && !postedFromHeader.count(key)) {
      // Nothing is written: the mark alone makes chooseItem pass over this item for the later
      // lines of the header. A line that matches no item is passed over.
      postedFromHeader.insert(key);
      return;
    }
  }
}

void RemittanceRun::postItem(const RaRecord& record) {
  if (currentClaim.isBlank()) {
    Record none;
    // The line is still recorded under its header, with a blank item, though no claim is changed.
    tables.writeItem(currentHeader, currentSequence, none, record);
    return;
  }
  // Read again for each line, so that the amounts posted by the lines before it are included.
  std::vector<Record> items = claimItems();
  const int chosen = chooseItem(items, record);
  int allSettled = 1;
  int anyRejected = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The chosen item is left out because its amounts are about to change; postToItem judges it by
    // the new ones.
    if (static_cast<int>(i) == chosen) continue;
    Record& item = items[i];
    const long paid = cents(item, itemrec::kFeePaid);
    const long submitted = cents(item, itemrec::kFeeSubmitted);
    if (allSettled && !isSettled(paid, submitted, item)) allSettled = 0;
    // An item not paid yet counts as rejected for now. With two items of 3000, the line that pays
    // the first in full leaves the claim at R because the second stands at 0; the line that pays
    // the second then makes it A, if neither bears a reject code.
    if (!anyRejected && ((paid != 0 && isRejectCode(item.getString(itemrec::kExplCode))) || (paid == 0 && submitted != 0)))
      anyRejected = 1;
  }
  if (chosen >= 0) {
    postedFromHeader.insert(keyOf(items[static_cast<std::size_t>(chosen)], itemrec::kItemKey));
    postToItem(record, items[static_cast<std::size_t>(chosen)], allSettled, anyRejected);
  } else {
    addItem(record);
  }
}

void RemittanceRun::postToItem(const RaRecord& record, Record& item, int allSettled, int anyRejected) {
  const long submitted = cents(item, itemrec::kFeeSubmitted);
  const long paidBefore = cents(item, itemrec::kFeePaid);
  const long paidNow = static_cast<long>(record.field(7).number);
  const String code = tableviews::text(record.field(8).text);
  // Payments add up: 2000 paid before and 1000 now are stored as 3000, and the tests below use
  // that total.
  const long paid = paidBefore + paidNow;
  {
    QuietBroadcasts quiet;
    item.setString(amountText(paid), itemrec::kFeePaid);
    item.setLong(paymentDate, itemrec::kRaDate);
    if (trimmed(code) == String("EV")) markPatientVerify(currentClaim);
    allSettled = allSettled && isSettled(paid, submitted, item);
    // With both amounts other than zero the code decides. Otherwise an item with something
    // submitted and nothing paid is rejected, whatever its code, and one submitted at 0 is not.
    const int isRejected = paid != 0 && submitted != 0 ? isRejectCode(code) : submitted != 0;
    anyRejected = anyRejected || isRejected;
    if (!isStatusFixed) {
      // Rejection goes before settlement: R if any item is rejected, A if all are settled, else E.
      // An item added under this header has fixed the status, which then stays.
      currentClaim.setString(String(anyRejected ? "R" : allSettled ? "A" : "E"), claimrec::kStatus);
    }
    // Needs the new status, so it comes after it. On a claim that has become A, code 35 does not
    // replace the code the item already has.
    const int keepsCode = trimmed(code) == String("35") && currentClaim.getString(claimrec::kStatus) == String("A");
    if (!keepsCode) item.setString(code, itemrec::kExplCode);
    String key;
    // The item is written at once, while the claim's new totals wait in pendingClaim, so a header
    // with many lines writes its claim once at the end.
    serviceView.write(item, key);
    if (serviceView.writeCode() != vcOk) ++claimWritesFailed;
    noteBlockClaim(currentClaim);
    currentClaim.setString(amountText(cents(currentClaim, claimrec::kOpen) + paidNow), claimrec::kOpen);
    currentClaim.setString(fileName, claimrec::kRaFile);
    currentClaim.setLong(paymentDate, claimrec::kRaDate);
    currentClaim.setString(batchStamp, claimrec::kRaStamp);
    const long adjust = cents(currentClaim, claimrec::kAdjust);
    // The submitted amount enters at the first payment only. With 5000 submitted and no
    // adjustment, 4500 paid gives 500; a further 500 finds an earlier payment and takes it down to
    // 0.
    currentClaim.setString(amountText(paidBefore != 0 ? adjust - paidNow : adjust + submitted - paidNow),
                           claimrec::kAdjust);
  }
  switchPending(item, record);
}

void RemittanceRun::addItem(const RaRecord& record) {
  const long paidNow = static_cast<long>(record.field(7).number);
  Record item;
  {
    QuietBroadcasts quiet;
    item.setString(currentClaim.getString(claimrec::kClaimKey), itemrec::kClaimKey);
    item.setString(tableviews::text(record.field(4).text), itemrec::kFeeCode);
    item.setString(tableviews::text(record.field(5).text), itemrec::kSuffix);
    item.setLong(tableviews::dayOf(record.field(2).number), itemrec::kServiceDate);
    item.setString(String("1"), itemrec::kUnits);
    item.setString(String("0"), itemrec::kPercent);
    // The practice submitted nothing for this item, so the claim's adjustment is left alone here.
    item.setString(amountText(0), itemrec::kFeeSubmitted);
    item.setString(amountText(paidNow), itemrec::kFeePaid);
    item.setLong(paymentDate, itemrec::kRaDate);
    item.setLong(currentClaim.getLong(claimrec::kEntryDate), itemrec::kEntryDate);
    const String code = trimmed(tableviews::text(record.field(8).text));
    // A line without a code gets xx, so the added item does not have a blank one.
    item.setString(code.length() > 0 ? code : String("xx"), itemrec::kExplCode);
    String key;
    // Continues with the row as written, so that the item recorded by switchPending is the stored
    // one.
    item = serviceView.write(item, key);
    if (serviceView.writeCode() != vcOk) ++claimWritesFailed;
    noteBlockClaim(currentClaim);
    // Later lines under this header then leave the status at E; the next header that finds a claim
    // clears the flag.
    isStatusFixed = 1;
    currentClaim.setString(String("E"), claimrec::kStatus);
    currentClaim.setString(amountText(cents(currentClaim, claimrec::kOpen) + paidNow), claimrec::kOpen);
    currentClaim.setString(fileName, claimrec::kRaFile);
    currentClaim.setLong(paymentDate, claimrec::kRaDate);
    currentClaim.setString(batchStamp, claimrec::kRaStamp);
  }
  switchPending(item, record);
}

void RemittanceRun::switchPending(Record& item, const RaRecord& record) {
  // Replaces what the line before left pending. Both come from currentClaim, which gathers the
  // totals, so nothing is lost by it.
  pendingClaim = currentClaim;
  pendingHeader = currentHeader;
  pendingSequence = currentSequence;
  tables.writeItem(pendingHeader, pendingSequence, item, record);
}

void RemittanceRun::writePending() {
  if (pendingClaim.isBlank()) return;
  Record claim = pendingClaim;
  // Emptied before the write, so that a further call, as from finishFile after a header, does not
  // write the claim twice.
  pendingClaim = Record();
  writeClaim(claim);
  // Comes after writeClaim, which has put the stored row into claim if the write succeeded.
  tables.writeHead(claim, pendingHeader, pendingSequence);
}

int RemittanceRun::writeClaim(Record& claim) {
  String key;
  Record written = claimView.write(claim, key);
  // A write that reports success but gives back a blank row counts as failed too.
  if (claimView.writeCode() != vcOk || written.isBlank()) {
    ++claimWritesFailed;
    progress(text(remittancetext::kClaimNotWritten) + trimmed(claim.getString(claimrec::kClaimNo)));
    return 0;
  }
  // The caller goes on with the stored row, and later writes start from it.
  claim = written;
  noteBlockClaim(claim);
  writeStatement(claim);
  return 1;
}

// The claim's statement item mirrors its open amount and adjustment.
void RemittanceRun::writeStatement(Record& claim) {
  String key = claim.getString(claimrec::kStatementKey);
  if (trimmed(key).length() == 0) return;
  int found = 0;
  Record statement = statementView.seek(key, found);
  if (!found || !(trimmed(statement.getString(col::payxclai::kStmtkey)) == trimmed(key))) return;
  // Nothing is written when both amounts already agree, which spares a write when a header changes
  // only the claim's number and status.
  if (statement.getString(col::payxclai::kPaid).valueLong() == claim.getString(claimrec::kOpen).valueLong() &&
      statement.getString(col::payxclai::kAdjust).valueLong() == claim.getString(claimrec::kAdjust).valueLong())
    return;
  statement.setString(claim.getString(claimrec::kOpen), col::payxclai::kPaid);
  statement.setString(claim.getString(claimrec::kAdjust), col::payxclai::kAdjust);
  String written;
  statementView.write(statement, written);
  if (statementView.writeCode() != vcOk) ++claimWritesFailed;
}

// The Ministry asks for the patient's eligibility to be verified.
void RemittanceRun::markPatientVerify(Record& claim) {
  String key = claim.getString(claimrec::kClaimPatient);
  if (trimmed(key).length() == 0) return;
  int found = 0;
  Record patient = patientView.seek(key, found);
  // A claim without a patient key, or whose patient is not found, is passed over without a
  // message, and the payment is posted all the same.
  if (!found || !(trimmed(patient.getString(col::patient::kPatkey)) == trimmed(key))) return;
  patient.setString(String("V"), col::patient::kStatus);
  patient.setString(batchStamp, col::patient::kStatusref);
  String written;
  patientView.write(patient, written);
  if (patientView.writeCode() != vcOk) ++claimWritesFailed;
}
