/*
 * Runs one report job in two steps: runReport fills rendered from the tables, then start hands
 * those pages to a file, the printer or a preview window. The outcome is left in status, errorCode
 * and errorText, and start answers false on failure. The preview keeps reading rendered after
 * start returns.
 */
#include "platform/report/engine/PrintJob.h"

#include "platform/report/server/ServerRowSource.h"

namespace kvo::report {

// Leaves status alone, so start sets it before calling this.
BOOL PrintJob::fail(short code, std::string text) {
  errorCode = code;
  errorText = std::move(text);
  return FALSE;
}

// Sorts a failure by how its message begins, so rewording a message at its source can change the
// code reported. "Cannot open the tables on the server" also matches the first prefix and gives
// kvoErrorTable.
static short codeForRun(const std::string& error) {
  if (error.rfind("Cannot open the table", 0) == 0 || error.rfind("The table", 0) == 0 ||
      error.rfind("Cannot read the table", 0) == 0 || error.rfind("Not enough memory to read", 0) == 0)
    return kvoErrorTable;
  if (error.rfind("Error in report template", 0) == 0) return kvoErrorTemplate;
  return kvoErrorFormula;
}

bool PrintJob::start(HINSTANCE module) {
  if (destination == Destination::None) return fail(kvoErrorDestination, "No destination was chosen for the report");
  // The old preview refers to rendered, so it must go before the run refills those pages.
  preview.reset();
  cancelRequested = false;
  recordsRead = 0;
  status = kvoJobInProgress;
  errorCode = kvoErrorNone;
  errorText.clear();

  RunOptions options;
  options.printDate = printDate;
  // Reads the member at each call, so a cancel request made during the run is seen.
  options.isCancelled = [this] { return cancelRequested; };
  options.onProgress = [this](int read) { recordsRead = DWORD(read); };
  std::string error;
  RunResult result = runReport(report, reportTableSources(), options, rendered, error);
  recordsRead = DWORD(rendered.recordsRead);
  if (result == RunResult::Cancelled) {
    status = kvoJobCancelled;
    return fail(kvoErrorCancelled, error);
  }
  if (result == RunResult::Failed) {
    status = kvoJobFailed;
    return fail(codeForRun(error), error);
  }

  bool ok = true;
  short code = kvoErrorNone;
  switch (destination) {
    case Destination::File:
      ok = writeFileWhole(filePath, exportReport(rendered, fileFormat, report.title), error);
      code = kvoErrorFile;
      break;
    case Destination::Printer:
      ok = printReport(rendered, printer, copies, report.title.empty() ? "KVO Report" : report.title,
                       [this] { return cancelRequested; }, error);
      // printReport answers false for a cancel as well as for a failure; the flag tells them
      // apart.
      code = cancelRequested ? kvoErrorCancelled : kvoErrorPrinter;
      break;
    case Destination::Window: {
      preview = std::make_unique<PreviewWindow>(rendered);
      ok = preview->create(module, windowTitle.c_str(), windowLeft, windowTop, windowWidth, windowHeight, windowStyle,
                           windowParent);
      if (!ok) {
        preview.reset();
        error = "Cannot create the preview window (system error " + std::to_string(GetLastError()) + ")";
      }
      code = kvoErrorWindow;
      break;
    }
    case Destination::None: break;
  }
  if (!ok) {
    status = code == kvoErrorCancelled ? kvoJobCancelled : kvoJobFailed;
    return fail(code, error);
  }
  status = kvoJobCompleted;
  return true;
}

}  // namespace kvo::report
