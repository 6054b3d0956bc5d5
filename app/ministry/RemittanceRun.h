#pragma once

#include <windows.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "app/ministry/RemittanceTables.h"
#include "app/ministry/formats/ReceivedLines.h"
#include "app/ministry/formats/RemittanceRecord.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/data/WriteBlock.h"
#include "framework/services/find_t.h"

class BatchEngineHost;

// The remittance pass of a batch run, one doctor at a time: finds the
// doctor's remittance file (P...), reads it block by block, matches each
// claim header to the practice's claim by its claim number, posts the item
// payments to the service items and their claims (status R, E or A), keeps
// the remittance tables, and archives the file. One file per doctor and run.
class RemittanceRun {
 public:
  explicit RemittanceRun(BatchEngineHost& host);
  ~RemittanceRun();
  RemittanceRun(const RemittanceRun&) = delete;
  RemittanceRun& operator=(const RemittanceRun&) = delete;

  // Opens the views over the data directory's tables (the frame's when the
  // folder is empty); the run's flags and counts start again.
  void beginRun(const String& batchStamp, const String& tableFolder = String(), const String& dataDirectory = String());
  // One step for the doctor (a record of the batch window's doctor list);
  // answers 1 when the doctor is done. Reading works through lines for up
  // to sliceMs milliseconds per step; the slice leaves room for the line
  // under way and the step's end, so that a step stays within 20 ms.
  int processRaFiles(Record& doctor, int isDiskette, const String& driveLetter);
  // The run stops in the middle of a file (a read error, a cancel): what
  // was posted is written, the file stays where it is for another run.
  void abandonFile();

  int isReading() const { return step == 2; }
  // The folder and name of the last file processed.
  const String& lastFolder() const { return folder; }
  const String& lastFileName() const { return fileName; }
  // The key of the last MONEY row the run wrote.
  const String& lastMoneyKey() const { return tables.lastMoneyKey(); }

  // Over the run: a remittance file was found; a header named a claim
  // number no claim carries; another file waits behind the one processed;
  // lines refused as no record of the file; rows that could not be written.
  int raFileFound = 0;
  int raForeignClaims = 0;
  int raMoreFiles = 0;
  int rejectedLines = 0;
  // Files whose remittance had been read before: archived, nothing posted.
  int repeatedFiles = 0;
  // Amounts that held characters other than digits (only their digits
  // are read), files cut inside a record, and files that gave no record,
  // each as the line the run's end shows.
  int oddAmounts = 0;
  std::vector<String> cutFiles;
  std::vector<String> unreadFiles;
  int failedWrites() const { return tables.failedWrites + claimWritesFailed; }
  int sliceMs = 16;
  static constexpr std::size_t kBlockSize = 1024;

 private:
  void makeViews();
  int stepFiles(Record& doctor, int isDiskette, const String& driveLetter);
  void beginBlock();
  // 1 when the step's block was kept; else its claims are reported.
  int endBlock();
  void noteBlockClaim(Record& claim);
  String folderFor(Record& doctor, int isDiskette, const String& driveLetter);
  int findFile(const String& folder, int isDiskette, String& name, int wantAfter);
  void openFile();
  void readBlocks();
  void finishFile();
  void closeFile();
  void archiveFile();
  void noteUnread(const String& where);
  // 1 when the file header is one read before; the file is then left.
  int isRepeatedFile(const kvo::ministry::RaRecord& header);
  int isKeptFile(const String& earlier) const;
  // How much of this file earlier copies of its remittance posted; 1 when
  // nothing of it is left to post.
  int isReadBefore(const std::vector<String>& earlier, String& readFrom);
  int readEarlierCopy(const String& name, std::string& bytes) const;
  // False when the slice ran out before the buffer's lines did.
  bool takeLines(bool isAtEnd, std::chrono::steady_clock::time_point until);
  void takeLine(const std::string& line, bool isAtEnd);
  void noteOddAmounts(const kvo::ministry::RaRecord& record);
  void reconcile(const kvo::ministry::RaRecord& record);
  // A line an earlier copy posted: only what the lines after it need.
  void replay(const kvo::ministry::RaRecord& record);
  void writeFileHeader();
  void matchHeader(const kvo::ministry::RaRecord& record);
  void replayHeader(const kvo::ministry::RaRecord& record);
  Record beginHeader(const kvo::ministry::RaRecord& record, Record& doctor, int& isClaim);
  void takeClaim(Record& claim, Record& doctor);
  std::vector<Record> claimItems();
  void postItem(const kvo::ministry::RaRecord& record);
  void replayItem(const kvo::ministry::RaRecord& record);
  int chooseItem(std::vector<Record>& items, const kvo::ministry::RaRecord& record);
  void postToItem(const kvo::ministry::RaRecord& record, Record& item, int allSettled, int anyRejected);
  void addItem(const kvo::ministry::RaRecord& record);
  void switchPending(Record& item, const kvo::ministry::RaRecord& record);
  void writePending();
  int writeClaim(Record& claim);
  void writeStatement(Record& claim);
  void markPatientVerify(Record& claim);
  Record doctorByKey(const String& key);
  void progress(const String& text);
  void progress(int textId, const String& more = String());

  BatchEngineHost& host;
  RemittanceTables tables;
  Vue claimView, serviceView, doctorView, patientView, statementView;
  int isViewsMade = 0;

  int step = 0;
  String tableFolder;
  String dataDirectory;
  String folder;
  String fileName;
  String batchStamp;
  HANDLE file = INVALID_HANDLE_VALUE;
  kvo::ministry::ReceivedLines buffer;
  // Lines taken from the file so far, to name a line in the report.
  long lineNumber = 0;
  int isFileHeaderSeen = 0;
  int isFileRepeated = 0;
  // Records the file gave.
  long recordsRead = 0;
  // The leading lines an earlier, cut copy of the remittance posted; the
  // file header's rows wait for the first line after them.
  std::size_t replayLines = 0;
  int isHeaderDeferred = 0;
  kvo::ministry::RaRecord deferredHeader;
  String deferredDoctor;
  Record deferredDoctorRow;
  kvo::ministry::RaLayout layout;
  long paymentDate = 0;
  kvo::ministry::RaRecord currentHeader;
  String currentSequence;
  Record currentClaim;
  Record pendingClaim;
  kvo::ministry::RaRecord pendingHeader;
  String pendingSequence;
  String moneyDoctor;
  Record moneyDoctorRow;
  int isStatusFixed = 0;
  int claimWritesFailed = 0;
  // Claims posted from the file being read: a later header of the same
  // claim (an adjustment beside its original) is posted too.
  std::set<std::string> postedFromFile;
  // Items paid by the lines of the current claim header: of items alike,
  // each line pays its own.
  std::set<std::string> postedFromHeader;
  int isDisketteDoctor = 0;
  find_t search;
  // The step's writes, and the claims they were for.
  WriteBlock block;
  std::vector<std::string> blockClaims;
  // A block of the file's was lost: the file stays in the inbox.
  int isFileIncomplete = 0;
};
