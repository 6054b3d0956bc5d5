#pragma once

#include <windows.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/documents/InboxProcessor.h"
#include "app/ministry/formats/EdtResponse.h"
#include "app/ministry/formats/ReceivedLines.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// Reads the Ministry's answers to the claim files in every doctor's inbox:
// file rejects and batch edits mark the batch rows of the files they name
// in MONEY as rejected or accepted; claims error reports mark the claims
// they name as errors (status X) with their codes, and the refused items
// with their explanations. Lines about claims that cannot be marked go to
// a text file for the user. Each file read is archived; every pass ends
// with a summary.
class EdtResponseProcessor : public InboxProcessor {
 public:
  EdtResponseProcessor();
  ~EdtResponseProcessor() override;
  EdtResponseProcessor(const EdtResponseProcessor&) = delete;
  EdtResponseProcessor& operator=(const EdtResponseProcessor&) = delete;

  void setUp() override;
  void beginPass() override;
  // Opens the next response file, or reads one record of the file open.
  void continueWork() override;
  // One record of the file open, at each idle pass while it is read; 1
  // while the file has more.
  int readResponseRecord();
  int isReading() const { return file != INVALID_HANDLE_VALUE; }

  // Opens the text file of errors for the user (the program and the quoted
  // path); tests put their own in.
  std::function<void(const std::string& path)> openErrorFile;
  // The data directory (ending with a backslash); the frame's when empty.
  std::string dataDirectory;
  // A file that cannot be opened is tried again on this many ticks of a
  // pass, then left for the next pass.
  int openTries = 3;

  // The summary's message lines.
  String summaryLine() const;
  String nonQiraLine() const;

  int rejectedFiles = 0;
  int acceptedBatches = 0;
  int claimErrors = 0;
  int linesNotHeld = 0;
  std::string errorFilePath;
  // Response files of this pass from which no record could be read: each
  // is archived, logged and named in the summary.
  std::vector<std::string> unreadFiles;

 private:
  void makeViews();
  std::string folder() const;
  int nextFolder();
  void nextResponseFile();
  int openResponseFile(const std::string& name);
  void closeResponseFile();
  void armIdleReader(int isOn);
  void idleRead(Event& e);
  void readRecord(const std::string& record);
  void readFileReject(const std::string& rejectRecord, const std::string& nextRecord);
  void readBatchEdit(const std::string& record);
  void readErrorClaim(const kvo::ministry::ErrorRecord& r);
  void readErrorItem(const kvo::ministry::ErrorRecord& r);
  void readErrorExplanation(const kvo::ministry::ErrorRecord& r);
  void markSubmission(const std::string& fileName, const String& detail, int statusId);
  void appendErrorLine(const std::string& line);
  void reportResults();
  void noteUnread();
  void checkHealthNumber(Record& claim, const kvo::ministry::ErrorRecord& r);
  std::string shortDate(std::int64_t yyyymmdd);

  Vue claimView, itemView, moneyView, explainView, patientView;
  int isViewsMade = 0;
  int isExplainViewMade = 0;
  String runStamp;
  std::string root;
  std::string inbox;
  std::string fileName;
  std::vector<std::string> folderNames;
  std::size_t nextFolderAt = 0;
  // The date of the report being read; blank until its HX1.
  std::int64_t reportDate = 0;
  Record currentClaim;
  Record currentItem;
  // Failed opens of each file in this pass.
  std::map<std::string, int> failedOpens;
  int isSummaryShown = 0;
  // The file being read, its lines, and where its kind's reading stands:
  // the file reject record waiting for the record after it; the kind's
  // one record read.
  HANDLE file = INVALID_HANDLE_VALUE;
  kvo::ministry::ReceivedLines lines;
  int isAtEnd = 0;
  kvo::ministry::EdtKind kind = kvo::ministry::EdtKind::Other;
  std::string rejectRecord;
  int isKindRead = 0;
  // Records of the file's kind read so far.
  int recordsRead = 0;
  std::ofstream errorFile;
  CallBack* pIdleReader = nullptr;
};
