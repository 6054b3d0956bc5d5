// The exported functions of KVOR3600.DLL: the engine's jobs, bound by name by the
// framework's report wrapper.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "platform/report/core/Value.h"
#include "platform/report/engine/PrintJob.h"
#include "platform/report/engine/ReportEngineApi.h"

using kvo::report::PrintJob;

namespace {

constexpr WORD oldExportOptionsSize = 150;  // the record as the 16-bit engine measured it

// State shared by the exported functions. openCount counts the opens not yet closed, jobs owns the
// open jobs under the numbers given to callers, and lastJob is where the search for the next
// number starts.
struct Engine {
  HINSTANCE module = nullptr;
  int openCount = 0;
  std::map<short, std::unique_ptr<PrintJob>> jobs;
  short lastJob = 0;
  short errorCode = kvoErrorNone;  // the engine's own error, for calls without a job
  std::string errorText;
};

// Built on first use, which is DllMain's attach call, so module is set before a caller reaches an
// exported function.
Engine& engine() {
  static Engine e;
  return e;
}

// Answers FALSE so that a function can record its error and leave in one statement; cast to short
// this is 0, the job number that means failure.
BOOL engineFail(short code, std::string text) {
  engine().errorCode = code;
  engine().errorText = std::move(text);
  return FALSE;
}

// The engine keeps ownership, and the pointer is good until the job is closed. For an unknown
// number the message goes to the engine's own error, as there is no job to hold it.
PrintJob* findJob(short job) {
  auto it = engine().jobs.find(job);
  if (it != engine().jobs.end()) return it->second.get();
  engineFail(kvoErrorNoSuchJob, "There is no open report job " + std::to_string(job));
  return nullptr;
}

// A job that is running refuses changes; the engine runs one job at a time to its end.
PrintJob* idleJob(short job) {
  PrintJob* j = findJob(job);
  if (j && j->status == kvoJobInProgress) {
    j->fail(kvoErrorBadArgument, "The report job is running");
    return nullptr;
  }
  return j;
}

std::string text(const char* s) { return s ? s : ""; }

int32_t today() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return kvo::report::dayFromYmd(st.wYear, st.wMonth, st.wDay);
}

// Text handed out through a handle: the caller copies it with PEGetHandleString, which frees it.
BOOL handOut(const std::string& s, HANDLE* handle, short* length) {
  if (!handle || !length) return engineFail(kvoErrorBadArgument, "No place was given for the text handle or length");
  // The length goes out as a short that counts the terminator: 32766 + 1 = 32767, the largest
  // short. Longer text is cut.
  size_t size = std::min<size_t>(s.size(), 32766);
  // On success the block belongs to the caller; on failure handle and length stay unwritten.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size + 1);
  char* p = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    return engineFail(kvoErrorBadArgument, "Out of memory for a text of " + std::to_string(size) + " characters");
  }
  std::memcpy(p, s.data(), size);
  p[size] = '\0';
  GlobalUnlock(h);
  *handle = h;
  *length = short(size + 1);
  return TRUE;
}

bool isName(const char* given, const char* expected) { return given && lstrcmpiA(given, expected) == 0; }

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    engine().module = module;
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

extern "C" {

// Opens nest, and each successful one needs its own PECloseEngine. Only the first registers the
// window class; if that fails the count stays 0 and a later call tries again.
BOOL WINAPI PEOpenEngine(void) {
  Engine& e = engine();
  if (e.openCount == 0 && !kvo::report::PreviewWindow::registerClass(e.module))
    return engineFail(kvoErrorWindow, "Cannot register the report preview window class");
  ++e.openCount;
  e.errorCode = kvoErrorNone;
  e.errorText.clear();
  return TRUE;
}

void WINAPI PECloseEngine(void) {
  Engine& e = engine();
  if (e.openCount == 0) return;
  if (--e.openCount > 0) return;
  // Jobs go before the class, because Windows does not unregister a window class while a window of
  // it exists.
  e.jobs.clear();
  kvo::report::PreviewWindow::unregisterClass(e.module);
}

// Answers a job number from 1 to 32767, or 0 with the reason in the engine's own error. The job
// enters the map only after its template has loaded, so a failed open leaves nothing to close.
short WINAPI PEOpenPrintJob(const char* reportPath) {
  Engine& e = engine();
  if (e.openCount == 0) return short(engineFail(kvoErrorEngineNotOpen, "The report engine is not open"));
  if (!reportPath || !*reportPath) return short(engineFail(kvoErrorBadArgument, "No report template was named"));
  auto job = std::make_unique<PrintJob>(reportPath);
  std::string error;
  if (!kvo::report::loadTemplate(reportPath, job->report, error)) {
    return short(engineFail(kvoErrorTemplate, error));
  }
  job->printDate = today();
  // With fewer than 32000 jobs open, the search below is sure to find a free number among 32767.
  if (e.jobs.size() >= 32000) return short(engineFail(kvoErrorBadArgument, "Too many report jobs are open"));
  short number = e.lastJob;
  // Numbers wrap from 32767 to 1 and skip 0 and those still open. With lastJob at 32767 and job 1
  // open, the new job gets 2.
  do number = short(number >= 32767 ? 1 : number + 1);
  while (e.jobs.count(number));
  e.lastJob = number;
  e.jobs[number] = std::move(job);
  return number;
}

BOOL WINAPI PEClosePrintJob(short job) {
  if (!findJob(job)) return FALSE;
  // This destroys the PrintJob, and with it the exportDisk record that PEGetExportOptions may have
  // pointed the caller to.
  engine().jobs.erase(job);
  return TRUE;
}

// Only notes where the report is to go; the run itself begins with PEStartPrintJob. The PEOutputTo
// functions and PEExportTo set the same destination field, so the last successful call wins.
BOOL WINAPI PEOutputToWindow(short job, const char* title, int left, int top, int width, int height, DWORD style,
                             HWND parent) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  if (parent && !IsWindow(parent)) return j->fail(kvoErrorWindow, "The preview's parent window does not exist");
  j->destination = PrintJob::Destination::Window;
  j->windowTitle = text(title);
  j->windowLeft = left;
  j->windowTop = top;
  j->windowWidth = width;
  j->windowHeight = height;
  j->windowStyle = style;
  j->windowParent = parent;
  return TRUE;
}

// Each refusal comes before a field is changed, so a failed call leaves the earlier destination
// standing. options may be null, but a given record must have the expected size.
BOOL WINAPI PEOutputToFile(short job, const char* path, short type, const KvoFileOptions* options) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  if (!path || !*path) return j->fail(kvoErrorBadArgument, "No export file was named");
  if (options && options->structSize != sizeof(KvoFileOptions))
    return j->fail(kvoErrorBadArgument, "The file options record has the size " + std::to_string(options->structSize) + ", not 6");
  switch (type) {
    // For the text type formatForFile decides by the path, so the format need not be plain text.
    case kvoFileText: j->fileFormat = kvo::report::formatForFile(path); break;
    case kvoFileCsv: j->fileFormat = kvo::report::ExportFormat::Csv; break;
    case kvoFilePdf: j->fileFormat = kvo::report::ExportFormat::Pdf; break;
    default: return j->fail(kvoErrorDestination, "File type " + std::to_string(type) + " is not one the engine writes");
  }
  j->destination = PrintJob::Destination::File;
  j->filePath = path;
  return TRUE;
}

BOOL WINAPI PEOutputToPrinter(short job, short copies) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  // Checked before the destination changes, so a refused count leaves the job as it was.
  if (copies < 1) return j->fail(kvoErrorBadArgument, "The number of copies must be at least 1");
  j->destination = PrintJob::Destination::Printer;
  j->copies = copies;
  return TRUE;
}

BOOL WINAPI PESelectPrinter(short job, const char*, const char* printerName, const char* portName,
                            const DEVMODEA* mode) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  // Printers are opened by name through the spooler; a 16-bit driver name says nothing here.
  j->printer.printerName = text(printerName);
  j->printer.portName = text(portName);
  j->printer.devMode.clear();
  if (mode) {
    size_t size = size_t(mode->dmSize) + mode->dmDriverExtra;
    // The record must reach past dmSize and dmDriverExtra, which give its length; dmFields follows
    // them at byte 40.
    if (mode->dmSize < offsetof(DEVMODEA, dmFields)) return j->fail(kvoErrorBadArgument, "The printer settings record is too short");
    const char* bytes = reinterpret_cast<const char*>(mode);
    j->printer.devMode.assign(bytes, bytes + size);
    // Zeros fill up a short record so that the bytes can be read as a whole DEVMODEA.
    if (j->printer.devMode.size() < sizeof(DEVMODEA)) j->printer.devMode.resize(sizeof(DEVMODEA), '\0');
  }
  return TRUE;
}

BOOL WINAPI PEStartPrintJob(short job, BOOL) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  try {
    return j->start(engine().module) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    // No exception may leave the library; a report too large for memory fails like any other.
    j->rendered = kvo::report::RenderedReport();
    // If the status stayed at in progress, idleJob would refuse this job from then on.
    j->status = kvoJobFailed;
    return j->fail(kvoErrorBadArgument, "Not enough memory for the report");
  }
}

// info may be null when only the status is wanted. A given record must carry its own size in
// structSize; a wrong size answers 0 and leaves the message with the job.
short WINAPI PEGetJobStatus(short job, KvoJobInfo* info) {
  PrintJob* j = findJob(job);
  if (!j) return 0;
  if (info) {
    if (info->structSize != sizeof(KvoJobInfo)) {
      j->fail(kvoErrorBadArgument, "The job information record has the size " + std::to_string(info->structSize) + ", not 22");
      return 0;
    }
    info->recordsRead = j->recordsRead;
    info->recordsSelected = DWORD(j->rendered.recordsSelected);
    info->recordsPrinted = DWORD(j->rendered.recordsPrinted);
    HWND preview = j->preview ? j->preview->handle() : nullptr;
    // The preview window knows which page it shows, so it is asked by message; without a window
    // the page is 0.
    info->displayedPage = WORD(preview ? SendMessageA(preview, kvoPreviewPage, 0, 0) : 0);
    info->pageCount = WORD(j->rendered.pages.size());
    info->firstPage = 1;
    // Failure and cancellation count as ended too, so a caller that waits for isEnded must look at
    // the status to learn how the job went.
    info->isEnded = j->status == kvoJobCompleted || j->status == kvoJobFailed || j->status == kvoJobCancelled;
  }
  return j->status;
}

// Looks the job up directly, since findJob would overwrite the engine's own error, the very
// message wanted after a failed PEOpenPrintJob. A number that is not open, 0 included, gives that
// error.
BOOL WINAPI PEGetErrorText(short job, HANDLE* handle, short* length) {
  auto it = engine().jobs.find(job);
  const std::string& message = it != engine().jobs.end() ? it->second->errorText : engine().errorText;
  return handOut(message, handle, length);
}

short WINAPI PEGetErrorCode(short job) {
  auto it = engine().jobs.find(job);
  return it != engine().jobs.end() ? it->second->errorCode : engine().errorCode;
}

// Frees the handle once the text is copied, so it can be read only once, even if the buffer was
// too small: with length 4, "abcdef" arrives as "abc" and a terminator. A refused call does not
// free it.
BOOL WINAPI PEGetHandleString(HANDLE handle, char* buffer, short length) {
  if (!handle || !buffer || length < 1) return engineFail(kvoErrorBadArgument, "No text handle or buffer was given");
  const char* p = static_cast<const char*>(GlobalLock(handle));
  if (!p) return engineFail(kvoErrorBadArgument, "The text handle is not valid");
  lstrcpynA(buffer, p, length);
  GlobalUnlock(handle);
  GlobalFree(handle);
  return TRUE;
}

// Sets a flag and returns; stopping is left to the run. A job that is not running is left alone.
void WINAPI PECancelPrintJob(short job) {
  PrintJob* j = findJob(job);
  if (j && j->status == kvoJobInProgress) j->cancelRequested = true;
}

HWND WINAPI PEGetWindowHandle(short job) {
  PrintJob* j = findJob(job);
  return j && j->preview ? j->preview->handle() : nullptr;
}

short WINAPI PEGetNFormulas(short job) {
  PrintJob* j = findJob(job);
  return j ? short(j->report.formulas.size()) : 0;
}

// Null for the name or formula is taken as empty text. The change holds for this job only, as each
// job loads its own copy of the template.
BOOL WINAPI PESetFormula(short job, const char* name, const char* formula) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  std::string error;
  if (!j->report.setFormula(text(name), text(formula), error)) return j->fail(kvoErrorFormula, error);
  return TRUE;
}

short WINAPI PEGetNTables(short job) {
  PrintJob* j = findJob(job);
  return j ? short(j->report.tables.size()) : 0;
}

BOOL WINAPI PEGetNthTableLocation(short job, short table, KvoTableLocation* location) {
  PrintJob* j = findJob(job);
  if (!j) return FALSE;
  if (!location || location->structSize != sizeof(KvoTableLocation))
    return j->fail(kvoErrorBadArgument, "The table location record must have the size 258");
  // Tables are numbered from 0, so the last one is PEGetNTables - 1.
  if (table < 0 || size_t(table) >= j->report.tables.size())
    return j->fail(kvoErrorBadArgument, "The report has no table " + std::to_string(table));
  lstrcpynA(location->location, j->report.tables[size_t(table)].location.c_str(), sizeof location->location);
  return TRUE;
}

// Changes only the job's own template. The table is not opened here, so this call does not notice
// a wrong location.
BOOL WINAPI PESetNthTableLocation(short job, short table, const KvoTableLocation* location) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  if (!location || location->structSize != sizeof(KvoTableLocation))
    return j->fail(kvoErrorBadArgument, "The table location record must have the size 258");
  if (table < 0 || size_t(table) >= j->report.tables.size())
    return j->fail(kvoErrorBadArgument, "The report has no table " + std::to_string(table));
  // The caller may fill the field to its last byte without a terminator, so the count stops at its
  // size.
  size_t length = strnlen(location->location, sizeof location->location);
  if (length == 0) return j->fail(kvoErrorBadArgument, "A table location may not be empty");
  j->report.tables[size_t(table)].location.assign(location->location, length);
  return TRUE;
}

BOOL WINAPI PEGetSelectionFormula(short job, HANDLE* handle, short* length) {
  PrintJob* j = findJob(job);
  if (!j) return FALSE;
  return handOut(j->report.selectionText, handle, length);
}

BOOL WINAPI PeSetSelectionFormula(short job, const char* formula) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  std::string error;
  if (!j->report.setSelection(text(formula), error)) return j->fail(kvoErrorFormula, error);
  return TRUE;
}

// Checks the record for both PEGetExportOptions and PEExportTo. The size comes first, as it shows
// whether the other fields can be read by this layout.
static BOOL checkExportRecord(PrintJob* j, const KvoExportOptions* options) {
  if (!options) return j->fail(kvoErrorBadArgument, "No export options record was given");
  if (options->structSize != sizeof(KvoExportOptions) && options->structSize != oldExportOptionsSize)
    return j->fail(kvoErrorBadArgument, "The export options record has the size " + std::to_string(options->structSize));
  if (!isName(options->formatDllName, "uxfdoc.dll"))
    return j->fail(kvoErrorDestination, "The export format " + std::string(options->formatDllName, strnlen(options->formatDllName, 64)) + " is not one the engine writes");
  if (!isName(options->destinationDllName, "uxddisk.dll") || options->destinationType != 0)
    return j->fail(kvoErrorDestination, "Reports are exported to disk files only");
  // Relies on kvoExportPdf being the highest format number; a format numbered above it would be
  // refused here.
  if (options->formatType > kvoExportPdf)
    return j->fail(kvoErrorDestination, "Export format type " + std::to_string(options->formatType) + " is not known");
  return TRUE;
}

// Lets the user pick a file and fills in the options that PEExportTo takes. The caller must
// already have set the size and the format and destination names, as they are checked before the
// dialog opens. A cancelled dialog leaves the record unchanged.
BOOL WINAPI PEGetExportOptions(short job, KvoExportOptions* options) {
  PrintJob* j = idleJob(job);
  if (!j || !checkExportRecord(j, options)) return FALSE;
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  // Labels and patterns alternate, each ended by a NUL; the literal's own terminator adds the
  // second NUL that closes the list.
  ofn.lpstrFilter = "Text file (*.txt)\0*.txt\0Comma-separated values (*.csv)\0*.csv\0PDF document (*.pdf)\0*.pdf\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "Export Report";
  ofn.lpstrDefExt = "txt";
  // Without OFN_NOCHANGEDIR the dialog could change the current directory, and relative paths
  // would then lead elsewhere.
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameA(&ofn)) return j->fail(kvoErrorCancelled, "The export was cancelled");
  static const DWORD formats[] = {kvoExportText, kvoExportText, kvoExportCsv, kvoExportPdf};
  // nFilterIndex counts from 1: the third filter gives formats[3], PDF. An index past the table
  // falls back to text.
  options->formatType = formats[ofn.nFilterIndex < 4 ? ofn.nFilterIndex : 1];
  j->exportDisk.structSize = sizeof(KvoDiskOptions);
  lstrcpynA(j->exportDisk.fileName, file, sizeof j->exportDisk.fileName);
  // This points into the job, so it is good only until the job is closed, and a second call for
  // the same job overwrites the record.
  options->destinationOptions = &j->exportDisk;
  options->destinationOptionsBytes = sizeof(KvoDiskOptions);
  return TRUE;
}

// Writes no file yet: it sets the job's destination as PEOutputToFile does, and the export waits
// for PEStartPrintJob.
BOOL WINAPI PEExportTo(short job, KvoExportOptions* options) {
  PrintJob* j = idleJob(job);
  if (!j || !checkExportRecord(j, options)) return FALSE;
  const auto* disk = static_cast<const KvoDiskOptions*>(options->destinationOptions);
  if (!disk || disk->structSize != sizeof(KvoDiskOptions) || !disk->fileName[0])
    return j->fail(kvoErrorDestination, "The export options name no file");
  std::string path(disk->fileName, strnlen(disk->fileName, sizeof disk->fileName));
  switch (options->formatType) {
    // Unlike kvoFileText in PEOutputToFile, this type stays text whatever the file is called;
    // formatForFile is asked only for types without a case here.
    case kvoExportText: j->fileFormat = kvo::report::ExportFormat::Text; break;
    case kvoExportCsv: j->fileFormat = kvo::report::ExportFormat::Csv; break;
    case kvoExportPdf: j->fileFormat = kvo::report::ExportFormat::Pdf; break;
    default: j->fileFormat = kvo::report::formatForFile(path); break;
  }
  j->destination = PrintJob::Destination::File;
  j->filePath = path;
  return TRUE;
}

BOOL WINAPI PESetPrintDate(short job, short year, short month, short day) {
  PrintJob* j = idleJob(job);
  if (!j) return FALSE;
  // Checked first because dayFromYmd passes its numbers on unchecked. A valid date replaces the
  // day of opening that PEOpenPrintJob set.
  if (!kvo::report::isValidYmd(year, month, day)) return j->fail(kvoErrorBadArgument, "The print date is no date");
  j->printDate = kvo::report::dayFromYmd(year, month, day);
  return TRUE;
}

}  // extern "C"
