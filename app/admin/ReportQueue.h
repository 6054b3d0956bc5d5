#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/String.h"

// One report asked for: the REPORT row it comes from (its document number
// and description), the request that asked for it and its parameters.
struct ReportJob {
  String docu;
  String description;
  std::int32_t requestId = 0;
  std::vector<String> parameters;
  // Released to the runner.
  int armed = 0;
};

// The queue of report runs that the main frame owns. Until reports can be
// run the jobs queued here wait in jobs and none runs; the frame asks it
// whether a run is in progress before it closes.
class ReportQueue {
 public:
  int isRunning() const { return running; }

  // The number with which a caller tags the jobs of one request.
  std::int32_t newRequestId() { return ++requestNumber; }
  // Appends a job for the REPORT row and makes it the job being prepared.
  void addJob(const String& docu, const String& description, std::int32_t requestId, int);
  // Copies the parameter texts into the job being prepared.
  void setJobParameters(List& parameters);
  // Releases the job being prepared; nothing when none is.
  void arm();

  // The running job's title and its progress count, read by the status bar.
  String title;
  std::int32_t progress = 0;
  int running = 0;
  std::vector<ReportJob> jobs;

 private:
  std::int32_t requestNumber = 0;
  int preparing = 0;
};
