#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Api.h"
#include "framework/core/Array.h"
#include "framework/core/CallBack.h"
#include "framework/core/CallBackEvent.h"
#include "framework/core/Event.h"
#include "framework/core/Hash.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/services/ReportEngineEntries.h"

class Window;
class WindowGuard;

// Runs one report template (data directory\RPT\name.RPT) through the report
// engine KVOR3600.DLL, which it loads and binds by name on first use. The
// template's tables are pointed at the data directory, the parameters go
// into its formula fields and selection formula, and the report goes to an
// export chosen by the user, a preview window, a file or a printer. A poll
// timer then follows the job and tells the owner through evReportProgress,
// evReportPreview and evReportDone; the owner may destroy the wrapper in
// its evReportDone callback.
class KVO_API ReportWrapper : public Object {
 public:
  ReportWrapper();
  ReportWrapper(const ReportWrapper&) = delete;
  ReportWrapper& operator=(const ReportWrapper&) = delete;
  ~ReportWrapper() override;

  void insertCallBack(CallBack& callBack);
  // The outcome arrives as events; a name that is not a bare file name is refused.
  void initialize(String& name, String& title, Array& parameters, String& exportFile, String& printer,
                  Window* preview, int printerSetup, int selectionFromParameters, int beep);
  int loadLibrary();
  void freeLibrary();

  // One operation per engine function: 0 (or null) without calling while
  // the function is not bound or, for those of a job, no job is open.
  int pEOpenEngine();
  void pECloseEngine();
  int pEOpenPrintJob(const String& path);
  int pEClosePrintJob();
  int pEOutputToWindow(const String& title, int left, int top, int width, int height, DWORD style, HWND parent);
  int pEOutputToFile(const String& path, int type, const KvoFileOptions* options);
  int pEOutputToPrinter(int copies);
  int pESelectPrinter(const char* driver, const char* printer, const char* port, const DEVMODEA* mode);
  int pEStartPrintJob(int waitUntilDone);
  int pEGetJobStatus(KvoJobInfo& info);
  int pEGetErrorText(HANDLE& text, short& length);
  int pEGetHandleString(HANDLE text, char* buffer, short length);
  void pECancelPrintJob();
  HWND pEGetWindowHandle();
  int pEGetNFormulas();
  int pESetFormula(const String& name, const String& text);
  int pEGetNTables();
  int pEGetNthTableLocation(int table, KvoTableLocation& location);
  int pESetNthTableLocation(int table, const KvoTableLocation& location);
  int pEGetSelectionFormula(HANDLE& text, short& length);
  int pESetSelectionFormula(const String& text);
  int pEExportTo(KvoExportOptions& options);
  int pEGetExportOptions(KvoExportOptions& options);

  // Callbacks on the preview window: it is being destroyed, it was resized.
  void closePreview(Event& e);
  void sizePreview(Event& e);
  void timeTick(Event& e);
  void doCallBack(CallBackEvent kind, Event& e);
  // Shows an engine failure (the job's own error text when a job is open,
  // which is then closed) in the "Report Engine Error" box.
  void error(const String& text);
  void beep();

  // The folder KVOR3600.DLL is loaded from; empty (the default) loads it by
  // name through the system's search.
  static String libraryFolder;

  Hash callBacks{1};
  String dataDirectory;
  String printerSettings;
  int doBeep = 0;
  std::int16_t job = 0;
  HMODULE library = nullptr;
  ReportEngineEntries entries;
  Window* pPreview = nullptr;
  std::int32_t recordsPrinted = 0;
  Timer pollTimer;

 private:
  int reported(int answer, const String& text);
  int openJob(String name);
  int chooseDestination(String& title, String& exportFile, String& printer, int printerSetup);
  int exportThroughDialog();
  int outputToPreview(String& title);
  int outputToPrinter(String& printer, int printerSetup);
  // The printer driver's setup dialog through the spooler: -1 cancelled, 0 no
  // setup (the printer or its settings cannot be reached), 1 printerSettings filled.
  int askPrinterSettings(const std::string& device);
  int setParameters(Array& parameters, int selectionFromParameters);
  int setFormulaFields(Array& parameters);
  int relocateTables();
  void releaseLibrary(int closeEngine);
  void closeJob();
  void forgetPreview();

  std::unique_ptr<WindowGuard> previewGuard;
};
