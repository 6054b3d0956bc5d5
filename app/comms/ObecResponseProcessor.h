#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/documents/InboxProcessor.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// Reads the central server's eligibility answers in RAS\IN\OBEC, one record
// per idle call: each answer is matched to its patient by health number and
// version code and stored there with the patient's status ("R" for an
// invalid health number, blank for a valid one). At the end of each file
// the file is archived and, when invalid health numbers were found, the
// user is offered their report.
class ObecResponseProcessor : public InboxProcessor {
 public:
  ObecResponseProcessor();
  ~ObecResponseProcessor() override;
  ObecResponseProcessor(const ObecResponseProcessor&) = delete;
  ObecResponseProcessor& operator=(const ObecResponseProcessor&) = delete;

  void beginPass() override;
  void continueWork() override;
  // One record of the open file; 1 while the file is being read.
  int readObecRecord();
  int isReading() const { return fileHandle != INVALID_HANDLE_VALUE; }

  // The data directory (ending with a backslash); the frame's when empty.
  std::string dataDirectory;
  // Queues the report of the invalid health numbers under a new request,
  // with the two dates as its parameters; answers how many reports were
  // queued. The default asks the document's context reports.
  std::function<int(List& dates)> queueReports;

  // Invalid answers counted since the processor was made.
  int invalidCount = 0;

 private:
  void openNextResponse();
  void openResponseFile();
  void detachReader();
  void endOfFile();
  void idleRead(Event& e);
  void readRecord();
  void askForReport();

  String recordBuffer;
  HANDLE fileHandle = INVALID_HANDLE_VALUE;
  std::string folder;
  std::string fileName;
  CallBack* reader = nullptr;
  Vue patientVue;
  int isVueOpen = 0;
};
