#pragma once
// One open report job of the engine: its template, its destination and its outcome.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/report/core/ReportExport.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/Template.h"
#include "platform/report/engine/PreviewWindow.h"
#include "platform/report/engine/PrinterOutput.h"
#include "platform/report/engine/ReportEngineApi.h"

namespace kvo::report {

class PrintJob {
 public:
  enum class Destination { None, Window, File, Printer };

  explicit PrintJob(std::string templatePath) : path(std::move(templatePath)) {}

  Template report;
  std::string path;
  short status = kvoJobNotStarted;
  short errorCode = kvoErrorNone;
  std::string errorText;
  int32_t printDate = 0;
  bool cancelRequested = false;
  DWORD recordsRead = 0;

  Destination destination = Destination::None;
  std::string windowTitle;
  int windowLeft = 0, windowTop = 0, windowWidth = 0, windowHeight = 0;
  DWORD windowStyle = 0;
  HWND windowParent = nullptr;
  std::string filePath;
  ExportFormat fileFormat = ExportFormat::Text;
  PrinterChoice printer;
  int copies = 1;
  KvoDiskOptions exportDisk{};  // filled by the export dialog; the caller's record points here

  RenderedReport rendered;
  std::unique_ptr<PreviewWindow> preview;  // after `rendered`, which it shows: destroyed first

  // Keeps the reason of a failed call; answers FALSE for the caller to pass on.
  BOOL fail(short code, std::string text);
  // Runs the report to its destination; answers false with the reason kept.
  bool start(HINSTANCE module);
};

}  // namespace kvo::report
