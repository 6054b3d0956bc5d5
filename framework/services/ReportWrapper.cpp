/*
 * Runs a report job through the report engine, which is loaded at run time, and tells the owner
 * about progress and end through callbacks. initialize() loads the engine, opens the job, chooses
 * the destination, sets the parameters, points the tables at the data directory and starts the
 * job; a failing step stops the chain. From then on the poll timer drives the work: timeTick()
 * asks for the job's status and raises the events. The methods share the library, the job handle
 * and the preview window, and a job of 0 means that none is open.
 */
#include "framework/services/ReportWrapper.h"

#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "framework/core/Window.h"
#include "framework/services/ReportBeep.h"
#include "framework/ui/Message.h"

// Folder the engine's library is loaded from; while it is empty, the bare library name is left to
// the system's search order.
String ReportWrapper::libraryFolder;

namespace {

// Framework strings.
constexpr int kPathSeparator = 43;
constexpr int kReportFolder = 140;
constexpr int kLibraryName = 141;
constexpr int kReportExtension = 142;
constexpr int kFormulaPrefix = 143;
constexpr int kPlaceholderPrefix = 145;
constexpr int kPlaceholderEnd = 146;
constexpr int kSelectionQuote = 147;
constexpr int kFormulaQuote = 148;
constexpr int kErrorTitle = 366;
constexpr int kGeneralFailure = 367;
constexpr int kOpenFailure = 368;
constexpr int kNotInstalledText = 369;
constexpr int kNotInstalledTitle = 370;

constexpr int kPollPeriod = 100;
// After a failed start there is no job to wait for, so the tick that reports the end comes sooner.
constexpr int kFailedPeriod = 10;
constexpr DWORD kPreviewStyle = WS_VISIBLE;
constexpr short kTextFile = 2;
constexpr int kLocationLength = 255;

// The export modules the engine's export-options record names.
constexpr const char* kFormatModule = "uxfdoc.dll";
constexpr const char* kDiskModule = "uxddisk.dll";

std::string text(int id) { return String(id, 0).pText(); }

// A formula-language text literal: the value in quotes, each quote inside written twice.
std::string quoted(const std::string& value, const std::string& quote) {
  std::string literal = quote;
  for (char c : value) {
    literal += c;
    // Only a one-character quote is doubled: with ' as the quote, it's becomes 'it''s'.
    if (quote.size() == 1 && c == quote[0]) literal += c;
  }
  return literal + quote;
}

// An element that is missing or not a string counts as empty text.
std::string parameterText(Array& parameters, int index) {
  Object* element = parameters.pObjectAt(index);
  if (!element || !element->isA(ctString)) return std::string();
  return static_cast<String*>(element)->pText();
}

// A report is named by a bare file name: no folder, drive or parent part.
bool isBareName(const std::string& name) {
  // These names hold no separator, so the character test below would let them pass.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

// Strips spaces at both ends but no other white space. A text of spaces alone becomes empty, which
// isBareName() then refuses.
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The table's file in the data directory: the location's last path part,
// from its last separator on.
std::string relocated(const std::string& dataDirectory, const std::string& location) {
  const std::string separator = text(kPathSeparator);
  const size_t last = location.rfind(separator);
  // With a backslash as separator and D:\DATA as directory, C:\OLD\CUST.DBF becomes
  // D:\DATA\CUST.DBF: the part taken over brings its own separator, and a location without one
  // gets it added.
  std::string path = dataDirectory + (last == std::string::npos ? separator + location : location.substr(last));
  if (path.size() > kLocationLength) path.resize(kLocationLength);
  return path;
}

// "printer,driver,port": the parts that are missing stay empty.
void splitPrinter(const std::string& printer, std::string parts[3]) {
  // "Laser,winspool,LPT1:" gives its three parts, "Laser" alone gives the first and two empty
  // ones, and any further comma stays in the third part.
  std::string rest = printer;
  for (int i = 0; i < 2; ++i) {
    const size_t comma = rest.find(',');
    parts[i] = rest.substr(0, comma);
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }
  parts[2] = rest;
}

// A part that was not given reaches the engine as null, not as an empty name.
const char* nameOrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

void showBox(const std::string& message, int titleId) {
  MessageBeep(0);
  Record answers;
  Message::make(message.c_str(), titleId, Message::kOk, Message::kStop, 0, answers);
}

}  // namespace

ReportWrapper::ReportWrapper() {
  if (Qel::pStringData) dataDirectory = *Qel::pStringData;
  // The timer is only bound here; initialize() starts it.
  pollTimer.callBack = CallBack(&ReportWrapper::timeTick, this, evDefault);
}

// The order matters. The timer stops first so that no tick reaches a wrapper being torn down, the
// job is cancelled and closed while the engine's functions are still bound, and the library goes
// last.
ReportWrapper::~ReportWrapper() {
  pollTimer.kill();
  if (job) {
    KvoJobInfo info{};
    info.structSize = sizeof info;
    if (pEGetJobStatus(info) == kvoJobInProgress) pECancelPrintJob();
    closeJob();
  }
  forgetPreview();
  freeLibrary();
}

void ReportWrapper::insertCallBack(CallBack& callBack) {
  auto* copy = new CallBack(callBack);
  if (copy) callBacks.insert(copy);
}

// The wrapper may be destroyed by the time this returns, so a caller must return without touching
// a member again.
void ReportWrapper::doCallBack(CallBackEvent kind, Event& e) {
  // Gathered first: a callback may destroy this wrapper or register another.
  CallBack probe(nullptr, nullptr, kind);
  std::vector<CallBack> wanted;
  std::unique_ptr<Iter> iter(callBacks.newIter());
  if (!iter) return;
  iter->pContainer = &callBacks;
  iter->pProbe = &probe;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) wanted.push_back(*static_cast<CallBack*>(o));
  // The iterator points into callBacks, which a callback may change or destroy, so it is released
  // before the first call. The loop below then works on local copies alone.
  iter.reset();
  for (CallBack& c : wanted) c.doCallBack(e);
}

int ReportWrapper::loadLibrary() {
  // A library that is still held has an open engine, since the failures below release it.
  if (library) return 1;
  std::string path = text(kLibraryName);
  if (libraryFolder.length()) path = std::string(libraryFolder.pText()) + text(kPathSeparator) + path;
  // The error mode holds for the whole process, so the former one is put back right after the
  // load.
  const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  library = LoadLibraryA(path.c_str());
  SetErrorMode(oldMode);
  int isOpen = 0;
  // The engine has not been opened at this point, so the library is released without closing it.
  if (library && !entries.bind(library)) releaseLibrary(0);
  if (library) {
    isOpen = pEOpenEngine();
    // An engine that did not open is not closed again: it would close the
    // engine of another wrapper that shares the library.
    if (!isOpen) releaseLibrary(0);
  }
  if (isOpen) return 1;
  // Reached when the library is not found, lacks a function or has an engine that did not open;
  // all three end in the same text.
  Qel::setHourGlass(0);
  showBox(text(kNotInstalledText), kNotInstalledTitle);
  return 0;
}

void ReportWrapper::freeLibrary() { releaseLibrary(1); }

// closeEngine says whether this wrapper has opened the engine. Closing needs the bound function
// and so comes before the library is freed; afterwards the entries would point into unloaded code,
// and a job handle would belong to an engine that is gone, so both are reset.
void ReportWrapper::releaseLibrary(int closeEngine) {
  if (!library) return;
  if (closeEngine) pECloseEngine();
  FreeLibrary(library);
  library = nullptr;
  entries.clear();
  job = 0;
}

void ReportWrapper::initialize(String& name, String& title, Array& parameters, String& exportFile, String& printer,
                               Window* preview, int printerSetup, int selectionFromParameters, int beep) {
  doBeep = beep;
  // Callbacks left in an earlier preview window are withdrawn before pPreview is overwritten.
  forgetPreview();
  pPreview = preview;
  Qel::setHourGlass(1);
  if (preview) {
    previewGuard = std::make_unique<WindowGuard>(preview);
    preview->setWindowText((preview->getWindowText() + title).pText());
    preview->insertCallBack(CallBack(&ReportWrapper::closePreview, this, evDialogClosing));
    preview->insertCallBack(CallBack(&ReportWrapper::sizePreview, this, evSize));
    preview->updateWindow(nullptr, 1, 1);
  }
  // A step that fails has already shown its message (a printer dialog that was not confirmed shows
  // none) and leaves no open job, so the result only decides whether to start.
  int isWell = loadLibrary() && openJob(name) && chooseDestination(title, exportFile, printer, printerSetup) &&
               setParameters(parameters, selectionFromParameters) && relocateTables();
  // A job the engine could not run is reported, not announced as done.
  if (isWell) isWell = reported(pEStartPrintJob(1), String());
  // The timer is started after a failure too. Its tick then finds no job and raises evReportDone,
  // so the owner hears the end from the timer and not from inside this call.
  pollTimer.start(isWell ? kPollPeriod : kFailedPeriod);
}

int ReportWrapper::openJob(String name) {
  const std::string bare = trimmed(name.pText());
  // Built before the name is checked, because the refusal message shows the path as well.
  const std::string path = std::string(dataDirectory.pText()) + text(kPathSeparator) + text(kReportFolder) +
                           text(kPathSeparator) + bare + text(kReportExtension);
  if (!isBareName(bare)) {
    error(String((text(kOpenFailure) + path).c_str()));
    return 0;
  }
  return pEOpenPrintJob(String(path.c_str()));
}

// The order of the tests is the precedence: the export dialog goes before a preview, a preview
// before a file, and a file before the printer.
int ReportWrapper::chooseDestination(String& title, String& exportFile, String& printer, int printerSetup) {
  if (Qel::wordExport) return exportThroughDialog();
  if (pPreview) return outputToPreview(title);
  if (exportFile.length()) {
    const KvoFileOptions options{sizeof(KvoFileOptions), 0, 0};
    return pEOutputToFile(exportFile, kTextFile, &options);
  }
  return outputToPrinter(printer, printerSetup);
}

int ReportWrapper::exportThroughDialog() {
  KvoExportOptions options{};
  options.structSize = sizeof options;
  lstrcpynA(options.formatDllName, kFormatModule, sizeof options.formatDllName);
  lstrcpynA(options.destinationDllName, kDiskModule, sizeof options.destinationDllName);
  return pEGetExportOptions(options) && pEExportTo(options);
}

int ReportWrapper::outputToPreview(String& title) {
  // The engine's window starts at 0, 0 with the size of the preview window; sizePreview() keeps
  // the two equal later.
  const Rect r = pPreview->getRectRegion();
  return pEOutputToWindow(title, 0, 0, r.width, r.height, kPreviewStyle, pPreview->hWnd);
}

int ReportWrapper::outputToPrinter(String& printer, int printerSetup) {
  printerSettings = String();
  // With no printer named, the engine gets four nulls and the settings dialog is not shown,
  // whatever printerSetup says.
  if (!printer.length()) return pESelectPrinter(nullptr, nullptr, nullptr, nullptr) && pEOutputToPrinter(1);
  std::string parts[3];
  splitPrinter(printer.pText(), parts);
  const DEVMODEA* mode = nullptr;
  if (printerSetup) {
    const int asked = askPrinterSettings(parts[0]);
    // A dialog that was not confirmed ends the run silently. No error() has run to close the job,
    // so it is closed here. The answer 0 lets the report go on without special settings.
    if (asked < 0) {
      closeJob();
      return 0;
    }
    // mode points into printerSettings, which must stay unchanged until the printer has been
    // selected.
    if (asked > 0) mode = reinterpret_cast<const DEVMODEA*>(static_cast<char*>(printerSettings));
  }
  // The text gives printer, driver and port, while the engine takes the driver first, hence
  // parts[1] before parts[0].
  return pESelectPrinter(nameOrNull(parts[1]), nameOrNull(parts[0]), nameOrNull(parts[2]), mode) &&
         pEOutputToPrinter(1);
}

// Answers 1 when the user confirmed the settings now held in printerSettings, -1 when the dialog
// ended otherwise, and 0 when the printer could not be opened or no buffer was had, in which case
// no dialog appears.
int ReportWrapper::askPrinterSettings(const std::string& device) {
  char* pDevice = const_cast<char*>(device.c_str());
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterA(pDevice, &hPrinter, nullptr)) return 0;
  int asked = 0;
  // Called with mode 0, the function answers the number of bytes needed. This includes the
  // driver's private data and can exceed sizeof(DEVMODEA).
  const LONG size = DocumentPropertiesA(nullptr, hPrinter, pDevice, nullptr, nullptr, 0);
  char* buffer = size > 0 ? static_cast<char*>(printerSettings.makeBuffer(static_cast<unsigned>(size))) : nullptr;
  if (buffer) {
    std::memset(buffer, ' ', static_cast<size_t>(size));
    Window* applic = *Qel::pApplic();
    const LONG answer = DocumentPropertiesA(applic ? applic->hWnd : nullptr, hPrinter, pDevice,
                                            reinterpret_cast<DEVMODEA*>(buffer), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    asked = answer == IDOK ? 1 : -1;
  }
  ClosePrinter(hPrinter);
  return asked;
}

int ReportWrapper::setParameters(Array& parameters, int selectionFromParameters) {
  if (selectionFromParameters) {
    const int count = parameters.used();
    // The selection is the third parameter, or the last one when there are fewer: 5 parameters
    // give index 2, 2 give index 1, and none gives an empty selection.
    const std::string selection = count == 0 ? std::string() : parameterText(parameters, count < 3 ? count - 1 : 2);
    return pESetSelectionFormula(String(selection.c_str()));
  }
  return setFormulaFields(parameters);
}

// Parameter n is used twice: as the value of formula field n, and in place of placeholder n in the
// report's selection formula. The selection is edited in a local copy and written back once, after
// the loop.
int ReportWrapper::setFormulaFields(Array& parameters) {
  HANDLE handle = nullptr;
  short length = 0;
  if (!pEGetSelectionFormula(handle, length)) return 0;
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (length > 0 && !reported(pEGetHandleString(handle, buffer.data(), length), String())) return 0;
  // Below a length of 3 the step counts as done, with neither the formula fields nor the selection
  // touched.
  if (length < 3) return 1;
  std::string selection(buffer.data());
  const int formulas = pEGetNFormulas();
  // Runs to the smaller of the two counts: 5 parameters and 3 formulas set fields 1 to 3.
  for (int n = 1; n <= parameters.used() && n <= formulas; ++n) {
    const std::string value = parameterText(parameters, n - 1);
    const std::string number = std::to_string(n);
    // A failed field ends the run: the job is closed and the selection is left alone.
    if (!pESetFormula(String((text(kFormulaPrefix) + number).c_str()),
                      String(quoted(value, text(kFormulaQuote)).c_str())))
      return 0;
    const std::string placeholder = text(kPlaceholderPrefix) + number + text(kPlaceholderEnd);
    // A selection without this placeholder stays as it is. The value goes in as a literal with the
    // selection's own quote, which is a different framework string from the one for formula
    // fields.
    const size_t at = selection.find(placeholder);
    if (at != std::string::npos) selection.replace(at, placeholder.size(), quoted(value, text(kSelectionQuote)));
  }
  return pESetSelectionFormula(String(selection.c_str()));
}

int ReportWrapper::relocateTables() {
  const std::string folder = dataDirectory.pText();
  // Tables are numbered from 0, whereas formula fields are named from 1.
  for (int n = 0; n < pEGetNTables(); ++n) {
    KvoTableLocation location{};
    location.structSize = sizeof location;
    if (!pEGetNthTableLocation(n, location)) return 0;
    // strnlen keeps the read inside the field even when the location fills it without a
    // terminator.
    const std::string path = relocated(folder, std::string(location.location, strnlen(location.location, sizeof location.location)));
    // The whole field is cleared, so that nothing of a longer old path remains behind the new one.
    std::memset(location.location, 0, sizeof location.location);
    std::memcpy(location.location, path.data(), path.size());
    if (!pESetNthTableLocation(n, location)) return 0;
  }
  return 1;
}

// A tick has one of three outcomes. A running job raises evReportProgress and the timer goes on; a
// finished preview raises evReportPreview and keeps its job open; anything else closes the job, if
// there is one, and raises evReportDone.
void ReportWrapper::timeTick(Event&) {
  Qel::setHourGlass(0);
  Event raised;
  if (library && job) {
    KvoJobInfo info{};
    info.structSize = sizeof info;
    if (pEGetJobStatus(info) == kvoJobInProgress) {
      // Stored before the callback, so that the owner can read the current count from inside it.
      recordsPrinted = static_cast<std::int32_t>(info.recordsPrinted);
      doCallBack(evReportProgress, raised);
      return;
    }
    if (pPreview) {
      // The timer is stopped before the callback, which may destroy the wrapper. The job is left
      // open for the window that shows it, and closePreview() closes it.
      pollTimer.kill();
      beep();
      doCallBack(evReportPreview, raised);
      return;
    }
    closeJob();
    // Only a run that still had its job beeps; one that failed earlier ends without a sound.
    beep();
  }
  // Once only: the owner hears the end one time, whenever it destroys the wrapper.
  pollTimer.kill();
  doCallBack(evReportDone, raised);
}

// Ends a preview when its window closes, cancelling a job that is still running. The window is let
// go before the timer restarts, so the next tick finds neither job nor preview and raises
// evReportDone.
void ReportWrapper::closePreview(Event&) {
  KvoJobInfo info{};
  info.structSize = sizeof info;
  if (pEGetJobStatus(info) == kvoJobInProgress) pECancelPrintJob();
  closeJob();
  pPreview = nullptr;
  previewGuard.reset();
  pollTimer.start(kPollPeriod);
}

void ReportWrapper::sizePreview(Event&) {
  const HWND engineWindow = pEGetWindowHandle();
  // There is no engine window without an open job, so a resize at such a time is ignored.
  if (!engineWindow || !pPreview) return;
  pPreview->adjRegion();
  const Rect r = pPreview->getRectRegion();
  MoveWindow(engineWindow, 0, 0, r.width, r.height, TRUE);
  UpdateWindow(engineWindow);
}

// Shows one message, chosen in this order: the engine's own text for the job, the given text, the
// general failure text. An open job is closed on the way, so a failure reported here also ends the
// run.
void ReportWrapper::error(const String& given) {
  Qel::setHourGlass(0);
  std::string message;
  HANDLE handle = nullptr;
  short length = 0;
  // The engine's text is asked for by job handle and must be fetched before the job is closed.
  if (job && pEGetErrorText(handle, length)) {
    // The buffer starts zeroed and holds at least one byte, so when no text is fetched the message
    // can stay empty and the given text is used.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (length > 0) pEGetHandleString(handle, buffer.data(), length);
    message = buffer.data();
  }
  if (job) closeJob();
  if (message.empty()) message = given.length() ? given.pText() : text(kGeneralFailure);
  showBox(message, kErrorTitle);
}

void ReportWrapper::beep() {
  if (doBeep) ReportBeep::announce();
}

// Passes the answer through, so that a wrapper can report and return in one statement. A 0 goes to
// error(), which closes the job; later calls that need a job then find none.
int ReportWrapper::reported(int answer, const String& text) {
  if (!answer) error(text);
  return answer;
}

void ReportWrapper::closeJob() {
  // Lets the several ends of a run each call this without checking first; the engine is asked to
  // close a job only once.
  if (!job) return;
  pEClosePrintJob();
  job = 0;
}

void ReportWrapper::forgetPreview() {
  // Callbacks are withdrawn only from a window that still exists; the guard tells, as pPreview
  // itself does not change when the window is destroyed.
  if (previewGuard && previewGuard->alive() && pPreview) pPreview->removeCallBack(this, evDefault);
  previewGuard.reset();
  pPreview = nullptr;
}

// The engine's functions.

int ReportWrapper::pEOpenEngine() {
  // An entry that is not bound counts as a refusal by the engine, here and in the reporting
  // wrappers below.
  return reported(entries.openEngine && entries.openEngine() ? 1 : 0, String());
}

void ReportWrapper::pECloseEngine() {
  if (entries.closeEngine) entries.closeEngine();
}

int ReportWrapper::pEOpenPrintJob(const String& path) {
  job = entries.openPrintJob ? entries.openPrintJob(path.pText()) : 0;
  // A negative handle becomes 0, so that the tests of job elsewhere have a single value for
  // "none".
  if (job < 0) job = 0;
  // The answer is the job handle itself, so callers may test it for nonzero but not compare it
  // with 1.
  return reported(job, String((text(kOpenFailure) + path.pText()).c_str()));
}

int ReportWrapper::pEClosePrintJob() { return entries.closePrintJob && job ? entries.closePrintJob(job) : 0; }

int ReportWrapper::pEOutputToWindow(const String& title, int left, int top, int width, int height, DWORD style,
                                    HWND parent) {
  const BOOL answer = entries.outputToWindow && job &&
                      entries.outputToWindow(job, title.pText(), left, top, width, height, style, parent);
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pEOutputToFile(const String& path, int type, const KvoFileOptions* options) {
  const BOOL answer = entries.outputToFile && job && entries.outputToFile(job, path.pText(), static_cast<short>(type), options);
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pEOutputToPrinter(int copies) {
  const BOOL answer = entries.outputToPrinter && job && entries.outputToPrinter(job, static_cast<short>(copies));
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pESelectPrinter(const char* driver, const char* printer, const char* port, const DEVMODEA* mode) {
  const BOOL answer = entries.selectPrinter && job && entries.selectPrinter(job, driver, printer, port, mode);
  return reported(answer ? 1 : 0, String());
}

// Does not report a failure by itself; initialize() passes the answer to reported().
int ReportWrapper::pEStartPrintJob(int waitUntilDone) {
  return entries.startPrintJob && job && entries.startPrintJob(job, waitUntilDone) ? 1 : 0;
}

// A 0 is not reported: the poll takes any status other than kvoJobInProgress as the end of the
// job.
int ReportWrapper::pEGetJobStatus(KvoJobInfo& info) {
  return entries.getJobStatus && job ? entries.getJobStatus(job, &info) : 0;
}

// Must not go through reported(): error() calls this while the job is still open, and a failure
// would lead straight back into error().
int ReportWrapper::pEGetErrorText(HANDLE& handle, short& length) {
  return entries.getErrorText && job && entries.getErrorText(job, &handle, &length) ? 1 : 0;
}

// Works on a text handle and needs no job. As error() uses it too, a failure is only answered, and
// setFormulaFields() reports it for itself.
int ReportWrapper::pEGetHandleString(HANDLE handle, char* buffer, short length) {
  return entries.getHandleString && entries.getHandleString(handle, buffer, length) ? 1 : 0;
}

void ReportWrapper::pECancelPrintJob() {
  if (entries.cancelPrintJob && job) entries.cancelPrintJob(job);
}

HWND ReportWrapper::pEGetWindowHandle() {
  return entries.getWindowHandle && job ? entries.getWindowHandle(job) : nullptr;
}

// Without a job the count is 0, and setFormulaFields() then sets no field.
int ReportWrapper::pEGetNFormulas() { return entries.getNFormulas && job ? entries.getNFormulas(job) : 0; }

int ReportWrapper::pESetFormula(const String& name, const String& formula) {
  const BOOL answer = entries.setFormula && job && entries.setFormula(job, name.pText(), formula.pText());
  return reported(answer ? 1 : 0, String());
}

// Without a job the count is 0, which ends the loop in relocateTables().
int ReportWrapper::pEGetNTables() { return entries.getNTables && job ? entries.getNTables(job) : 0; }

int ReportWrapper::pEGetNthTableLocation(int table, KvoTableLocation& location) {
  const BOOL answer =
      entries.getNthTableLocation && job && entries.getNthTableLocation(job, static_cast<short>(table), &location);
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pESetNthTableLocation(int table, const KvoTableLocation& location) {
  const BOOL answer =
      entries.setNthTableLocation && job && entries.setNthTableLocation(job, static_cast<short>(table), &location);
  return reported(answer ? 1 : 0, String());
}

// Gives a handle and a length, not the text; setFormulaFields() fetches that with
// pEGetHandleString().
int ReportWrapper::pEGetSelectionFormula(HANDLE& handle, short& length) {
  const BOOL answer = entries.getSelectionFormula && job && entries.getSelectionFormula(job, &handle, &length);
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pESetSelectionFormula(const String& formula) {
  const BOOL answer = entries.setSelectionFormula && job && entries.setSelectionFormula(job, formula.pText());
  return reported(answer ? 1 : 0, String());
}

int ReportWrapper::pEExportTo(KvoExportOptions& options) {
  const BOOL answer = entries.exportTo && job && entries.exportTo(job, &options);
  return reported(answer ? 1 : 0, String());
}

// The record goes both ways: it arrives with the two module names set and is passed on to
// pEExportTo() as the engine leaves it.
int ReportWrapper::pEGetExportOptions(KvoExportOptions& options) {
  const BOOL answer = entries.getExportOptions && job && entries.getExportOptions(job, &options);
  return reported(answer ? 1 : 0, String());
}
