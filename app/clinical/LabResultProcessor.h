#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/clinical/LabPlugin.h"
#include "app/documents/InboxProcessor.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/services/find_t.h"

// Reads the laboratories' result files in every doctor's laboratory inbox
// RAS\DRS\<doctor>\IN\LAB: each read-only file is moved into the folder's
// ARC, its text is cut into reports by the plug-in of the laboratory the
// file names, and each report is stored with its cross-reference row, tied
// to its patient (a new one when nobody has its health number) and to the
// requisition it answers, whose tests the plug-in marks answered. It shows
// no message: what it cannot do goes into the data directory's log.
class LabResultProcessor : public InboxProcessor {
 public:
  LabResultProcessor();
  ~LabResultProcessor() override;
  LabResultProcessor(const LabResultProcessor&) = delete;
  LabResultProcessor& operator=(const LabResultProcessor&) = delete;

  void setUp() override;
  void beginPass() override;
  // Works through steps for at most sliceMs (at least one step): a step
  // opens the next file, reads a chunk of the file open, or stores a report
  // of a file read whole.
  void continueWork() override;
  int isReading() const { return isReadingFile; }

  // The data directory, with its closing backslash.
  std::function<std::string()> dataDirectory;
  // The next value of the report counter (empty when none could be taken);
  // the frame's ODOMETER counter 3 by default.
  std::function<String()> nextReportCounter;
  // The time after which a call takes no further step, in milliseconds.
  long sliceMs = 10;

 private:
  void step();
  std::string inboxOf(const String& doctorFolder) const;
  void nextFolder();
  void processNextLabFile();
  void listFolder();
  void openLabFile(const std::string& path);
  void readLabReports();
  void parseReport();
  void finishFile();
  void abandonFile();
  void storeLabReport(Record& header, Record& detail);
  void makeNewReport(Record& report, std::size_t healthWidth);
  void reconcileRequisition(Record& detail);
  String lookUpDoctor(const String& provider);
  // The inbox path of the file taken last.
  std::string currentPath() const;
  void log(int textId, const std::string& name);
  void leaveForNextPass(int textId, const std::string& name);

  Vue doctorView, reportView, requisitionView, testView, patientView;
  int isViewsMade = 0;
  std::unique_ptr<find_t> folderSearch;
  std::string drsFolder;
  std::string currentFolder;
  // The current folder's files still to take, as it was listed last.
  std::deque<std::string> pending;
  std::string fileName;
  HANDLE file = INVALID_HANDLE_VALUE;
  int isReadingFile = 0;
  int isFileRead = 0;
  LabPlugin plugin;
  String prefix;
  String provider;
  String doctorKey;
  // The file's report text as read, and where the plug-in's next report
  // begins in it.
  std::string text;
  std::size_t textAt = 0;
  Record lastReport;
  int storedOfFile = 0;
  // Files of the current folder left for the next pass; files already
  // logged, so that a pass after pass does not log them again.
  std::set<std::string> leftThisPass;
  std::set<std::string> logged;
};
