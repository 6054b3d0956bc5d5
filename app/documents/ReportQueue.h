#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/documents/ReportJob.h"
#include "framework/core/CallBack.h"
#include "framework/core/Container.h"
#include "framework/core/Date.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

class ReportWrapper;
class Window;

// The program's one queue of report runs. Callers add a job per REPORT row,
// give it its parameters and arm the queue; the runner's timer then takes
// the jobs one at a time: it asks for the print options once per request,
// writes the confirmed choices back into the job's row, opens the screen
// preview when asked and hands the run to the report engine's wrapper,
// whose events end the job. Listeners follow the runs through the report
// events (done, preview, progress).
class ReportQueue : public Object {
 public:
  // The fields of the print options record.
  enum OptionField {
    kTitle = 1,
    kFromDate = 2,
    kToDate = 3,
    kExportFile = 4,
    kPrinter = 5,
    kCopies = 6,
    kPreview = 8,
    kPrinterSetup = 9,
    kDatesEnabled = 10,
    kBeep = 11,
  };

  ReportQueue();
  ReportQueue(const ReportQueue&) = delete;
  ReportQueue& operator=(const ReportQueue&) = delete;
  ~ReportQueue() override;

  // Opens the queue's view of REPORT at the path and binds the runner.
  void open(const String& reportTablePath);
  std::int32_t newRequestId() { return ++requestCounter; }
  // Appends a job for the REPORT row of the Docu # and description (read
  // from the row when docu is not empty) and makes it the job being
  // prepared.
  void addJob(const String& docu, const String& description, std::int32_t requestId, int queryMode);
  // Copies the String and Long objects of values into the job being
  // prepared; nothing when none is.
  void setJobParameters(Container& values);
  // The text the job being prepared puts into its export file's name,
  // before the extension (a doctor's number, when a request runs one report
  // for several doctors); nothing when no job is being prepared.
  void setJobExportTag(const String& tag);
  // Releases the job being prepared to the runner; nothing when none is.
  void arm();
  // 1 while the engine prints a job (a job on show in a preview does not
  // count).
  int isRunning() const { return running; }
  void addListener(CallBack& callBack);
  // Every listener of the owner; all listeners when owner is null.
  void removeListeners(Object* owner);

  // The runner's tick and the engine's events.
  void runNext(Event& e);
  void finishJob(Event& e);
  void previewShown(Event& e);
  void jobProgress(Event& e);
  // The print options dialog over the record; 1 when it was confirmed.
  int showPrintOptions(Record& options);

  // The job lookup key of a Docu # and description.
  static String lookupKey(const String& docu, const String& description);
  // A date parameter's text: YYYYMMDD, "00000000" when blank.
  static String dateText(const Date& date);
  // The export file with the tag put before its extension (at the end
  // when it has none); the file as it is for an empty tag.
  static String taggedFile(const String& exportFile, const String& tag);
  // The file a job writes.
  static String exportFileOf(const ReportJob& job);

  // Opens a screen preview window in the frame and answers it; null when
  // none could be opened.
  std::function<Window*()> openPreview;

  std::vector<std::unique_ptr<ReportJob>> jobs;
  ReportJob* preparedJob = nullptr;
  ReportJob* currentJob = nullptr;
  std::unique_ptr<ReportWrapper> wrapper;
  int running = 0;
  std::int32_t copiesLeft = 0;
  Date fromDate;
  Date toDate;
  String currentDescription;
  // The full path of the file the report that just ended was exported to;
  // empty when it wrote none.
  String exportedFile;
  int preview = 0;
  std::int32_t lastPromptedRequest = 0;
  // The export file and REPORT row of the request last asked about.
  String promptedExportFile;
  String promptedReportKey;
  // The run going on is shown in a preview window.
  int isPreviewRun = 0;
  std::int32_t progress = 0;
  Timer runner;
  Vue view;

 private:
  void notifyListeners(CallBackEvent kind);
  Record optionsRecord(ReportJob& job);
  void takeOptions(ReportJob& job, Record& options);
  void replaceDates(ReportJob& job);
  void writeChoices(ReportJob& job);
  void startEngine(ReportJob& job, int printerSetup);
  void dropCurrentJob();

  std::vector<CallBack> listeners;
  std::int32_t requestCounter = 0;
};
