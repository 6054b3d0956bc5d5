/*
 * Runs report jobs one at a time off a timer. A caller goes through addJob, setJobParameters and
 * arm in that order; runNext then takes the front job, settles its options and dates, and
 * startEngine creates the wrapper, whose presence keeps runNext from starting another. The
 * wrapper's done event reaches finishJob, which either leaves the job in front for its next copy
 * or drops it, and restarts the timer. In runNext a copiesLeft of zero means a job not yet begun,
 * and above zero a further copy of one already confirmed.
 */
#include "app/documents/ReportQueue.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/documents/PrintOptionsDialog.h"
#include "framework/core/Iter.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/services/ReportWrapper.h"
#include "schema/Columns.h"

namespace {

constexpr int kArmPeriod = 250;
constexpr int kNextJobPeriod = 1;
constexpr int kKeyLength = 45;
constexpr const char* kDateZeros = "00000000";

// The pointers are to the container's own objects, not to copies, so they have to be used before
// it is cleared; a container that gives no iterator yields an empty list.
std::vector<Object*> elements(Container& c) {
  std::vector<Object*> out;
  std::unique_ptr<Iter> iter(c.newIter());
  if (!iter) return out;
  iter->pContainer = &c;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) out.push_back(o);
  return out;
}

// Copies as typed: a whole number; anything else counts as none.
long wholeNumber(const String& text) { return std::strtol(text.pText(), nullptr, 10); }

String numberText(long n) {
  String text;
  text + n;
  return text;
}

// The REPORT columns the queue reads, and the only ones its write changes:
// copies, printer, export file, no-prompt and beep.
void linkReportView(Vue& view) {
  using L = Link;
  const long readOnly = L::linkReadOnly;
  List links(1);
  links.insert(new Link(col::report::kKey, L::linkCharacter, col::report::kKey, 0, 0));
  links.insert(new Link(col::report::kDocu, L::linkCharacter | readOnly, col::report::kDocu, 0, 0));
  links.insert(new Link(col::report::kDescriptio, L::linkCharacter | readOnly, col::report::kDescriptio, 0, 0));
  links.insert(new Link(col::report::kTemplate, L::linkCharacter | readOnly, col::report::kTemplate, 0, 0));
  links.insert(new Link(col::report::kCopies, L::linkNumeric, col::report::kCopies, 0, 0));
  links.insert(new Link(col::report::kPrinter, L::linkCharacter, col::report::kPrinter, 0, 0));
  links.insert(new Link(col::report::kExportfile, L::linkCharacter, col::report::kExportfile, 0, 0));
  links.insert(new Link(col::report::kNoprompt, L::linkLogical, col::report::kNoprompt, 0, 0));
  links.insert(new Link(col::report::kBeep, L::linkLogical, col::report::kBeep, 0, 0));
  view.setLinks(links);
}

// The full path of a report's export file when the file is there.
String writtenFile(const String& exportFile) {
  if (!exportFile.length()) return String();
  char full[MAX_PATH] = {};
  const DWORD n = GetFullPathNameA(exportFile.pText(), MAX_PATH, full, nullptr);
  // A result of MAX_PATH or more is the size needed for a path that did not fit, so full holds
  // nothing usable then.
  if (n == 0 || n >= MAX_PATH) return String();
  if (GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES) return String();
  return String(full);
}

}  // namespace

String ReportQueue::taggedFile(const String& exportFile, const String& tag) {
  if (!tag.length() || !exportFile.length()) return exportFile;
  const std::string name = exportFile.pText();
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of("\\/:");
  // A dot before the last separator belongs to a folder, not to an extension. Tag 12 turns
  // C:\out\list.pdf into C:\out\list12.pdf, while C:\out.d\list has no extension and becomes
  // C:\out.d\list12.
  const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name.size() : dot;
  String trimmedTag = tag;
  trimmedTag.trim();
  return String((name.substr(0, at) + trimmedTag.pText() + name.substr(at)).c_str());
}

String ReportQueue::exportFileOf(const ReportJob& job) { return taggedFile(job.exportFile, job.exportTag); }

void ReportQueue::setJobExportTag(const String& tag) {
  if (preparedJob) preparedJob->exportTag = tag;
}

// Defined here because the header only declares ReportWrapper, and the unique_ptr to it needs the
// full type.
ReportQueue::ReportQueue() = default;

ReportQueue::~ReportQueue() {
  runner.kill();
  Event none;
  finishJob(none);
  // finishJob has started the runner again, so it is stopped a second time before the queue goes.
  runner.kill();
}

void ReportQueue::open(const String& reportTablePath) {
  linkReportView(view);
  List paths(1);
  paths.insert(new String(reportTablePath));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::report::kDocudesc;
  runner.callBack = CallBack(&ReportQueue::runNext, this, evDefault);
}

String ReportQueue::lookupKey(const String& docu, const String& description) {
  String key = docu + description;
  key.upper();
  std::string text = key.pText();
  // Pads with blanks or cuts to kKeyLength: a text of 12 characters gains 33 blanks, one of 50
  // loses its last 5.
  text.resize(kKeyLength, ' ');
  return String(text.c_str());
}

String ReportQueue::dateText(const Date& date) {
  if (date.isBlank()) return String(kDateZeros);
  Date d(date);
  return d.ansi(1);
}

void ReportQueue::addJob(const String& docu, const String& description, std::int32_t requestId, int queryMode) {
  auto job = std::make_unique<ReportJob>();
  job->requestId = requestId;
  job->queryMode = queryMode;
  String trimmedDocu(docu);
  trimmedDocu.trim();
  if (trimmedDocu.length() && view.body()) {
    String key = lookupKey(docu, description);
    int found = 0;
    Record row = view.seek(key, found);
    job->key = row.getString(col::report::kKey);
    job->description = row.getString(col::report::kDescriptio);
    job->docu = static_cast<int>(wholeNumber(row.getString(col::report::kDocu)));
    job->templateName = row.getString(col::report::kTemplate);
    job->copies = static_cast<std::int32_t>(row.getLong(col::report::kCopies));
    job->printer = row.getString(col::report::kPrinter);
    job->exportFile = row.getString(col::report::kExportfile);
    job->noPrompt = row.getLong(col::report::kNoprompt) != 0;
    job->beep = row.getLong(col::report::kBeep) != 0;
  }
  // The pointer stays good while jobs grows, because the vector moves the unique_ptrs and not the
  // jobs they own.
  preparedJob = job.get();
  jobs.push_back(std::move(job));
}

void ReportQueue::setJobParameters(Container& values) {
  if (!preparedJob) return;
  preparedJob->parameters.clear();
  for (Object* o : elements(values)) {
    if (auto* text = dynamic_cast<String*>(o)) {
      preparedJob->parameters.insert(new String(*text));
    } else if (auto* number = dynamic_cast<Long*>(o)) {
      preparedJob->parameters.insert(new Long(number->value));
    }
  }
}

void ReportQueue::arm() {
  if (!preparedJob) return;
  preparedJob = nullptr;
  // If a run is going on, this tick finds the wrapper and starts nothing; finishJob starts the
  // runner again for the new job.
  runner.start(kArmPeriod);
}

void ReportQueue::addListener(CallBack& callBack) { listeners.push_back(callBack); }

void ReportQueue::removeListeners(Object* owner) {
  std::erase_if(listeners, [owner](const CallBack& c) { return !owner || c.pObject == owner; });
}

void ReportQueue::notifyListeners(CallBackEvent kind) {
  // Gathered first: a listener may remove itself.
  std::vector<CallBack> wanted;
  for (const CallBack& c : listeners) {
    if (c.event == kind) wanted.push_back(c);
  }
  for (CallBack& c : wanted) {
    Event none;
    c.doCallBack(none);
  }
}

// Also sets fromDate from the job's first Long parameter and toDate from any later one, so
// replaceDates has them even when no dialog is shown. On a further copy the parameters are already
// texts, and the dates stay as they were confirmed.
Record ReportQueue::optionsRecord(ReportJob& job) {
  Record options;
  int seen = 0;
  for (Object* o : elements(job.parameters)) {
    auto* number = dynamic_cast<Long*>(o);
    if (!number) continue;
    (seen++ ? toDate : fromDate) = Date(number->value);
  }
  if (seen) options.setLong(1, kDatesEnabled);
  options.setString(job.description, kTitle);
  options.setLong(fromDate.dayNumber, kFromDate);
  options.setLong(toDate.dayNumber, kToDate);
  options.setString(job.printer, kPrinter);
  options.setString(job.exportFile, kExportFile);
  options.setLong(job.beep, kBeep);
  options.setString(numberText(std::max<long>(job.copies, 1)), kCopies);
  return options;
}

void ReportQueue::takeOptions(ReportJob& job, Record& options) {
  fromDate = Date(options.getLong(kFromDate));
  toDate = Date(options.getLong(kToDate));
  job.printer = options.getString(kPrinter);
  job.exportFile = options.getString(kExportFile);
  job.beep = options.getLong(kBeep) != 0;
  // From here on copiesLeft counts runs: with 3 confirmed, finishJob takes it to 2, 1 and 0, and
  // drops the job after the third.
  copiesLeft = static_cast<std::int32_t>(std::max<long>(wholeNumber(options.getString(kCopies)), 1));
  preview = options.getLong(kPreview) != 0;
}

// Leaves the parameters as texts only, in their old order. The Longs are matched to the dates as
// in optionsRecord, the first to fromDate and later ones to toDate, so dates changed in the dialog
// reach the template. A second pass for a further copy changes nothing.
void ReportQueue::replaceDates(ReportJob& job) {
  std::vector<String> texts;
  int seen = 0;
  for (Object* o : elements(job.parameters)) {
    if (auto* text = dynamic_cast<String*>(o)) {
      texts.push_back(*text);
    } else if (dynamic_cast<Long*>(o)) {
      texts.push_back(dateText(seen++ ? toDate : fromDate));
    }
  }
  job.parameters.clear();
  for (const String& t : texts) job.parameters.insert(new String(t));
}

void ReportQueue::writeChoices(ReportJob& job) {
  if (!view.body()) return;
  Record rec;
  rec.setString(job.key, col::report::kKey);
  rec.setLong(copiesLeft, col::report::kCopies);
  rec.setString(job.printer, col::report::kPrinter);
  // Written without the tag, which exportFileOf adds only for the run; a tagged name in the row
  // would get another tag at the next request.
  rec.setString(job.exportFile, col::report::kExportfile);
  rec.setLong(job.beep, col::report::kBeep);
  rec.setLong(job.noPrompt, col::report::kNoprompt);
  String none;
  view.write(rec, none);
}

int ReportQueue::showPrintOptions(Record& options) {
  Attr attr(nullptr, Rect(), String());
  CallBack none;
  auto* dialog = new PrintOptionsDialog(attr, none);
  List unused(1);
  return dialog->begModalLookUp(options, unused) == PrintOptionsDialog::kConfirmed;
}

void ReportQueue::startEngine(ReportJob& job, int printerSetup) {
  // When no preview was asked for or no window opened, the engine gets null and the run does not
  // count as a preview run.
  Window* previewWindow = preview && openPreview ? openPreview() : nullptr;
  running = 1;
  wrapper = std::make_unique<ReportWrapper>();
  CallBack done(&ReportQueue::finishJob, this, evReportDone);
  CallBack shown(&ReportQueue::previewShown, this, evReportPreview);
  CallBack ticked(&ReportQueue::jobProgress, this, evReportProgress);
  wrapper->insertCallBack(done);
  wrapper->insertCallBack(shown);
  wrapper->insertCallBack(ticked);
  isPreviewRun = previewWindow != nullptr;
  String exportFile = exportFileOf(job);
  wrapper->initialize(job.templateName, job.description, job.parameters, exportFile, job.printer,
                      previewWindow, printerSetup, job.queryMode, job.beep);
}

// The print options come on their own: while a modal box or window is up
// the runner looks again later (a note that does not wait stays beside
// them, as it does beside the user's work).
void ReportQueue::runNext(Event&) {
  runner.kill();
  if (wrapper) return;
  if (*Qel::pWinModal()) {
    runner.start(kArmPeriod);
    return;
  }
  if (jobs.empty()) {
    Qel::onModal = 0;
    return;
  }
  ReportJob& job = *jobs.front();
  currentJob = &job;
  currentDescription = job.description;
  Window* main = *Qel::pApplic();
  // Only the first copy of a job brings the main window forward and beeps.
  if (copiesLeft == 0 && main) {
    if (main->isIconic()) ShowWindow(main->hWnd, SW_RESTORE);
    SetActiveWindow(main->hWnd);
    MessageBeep(0);
  }
  Record options = optionsRecord(job);
  // One answer covers the jobs of a request, unless it named an export file: then only jobs of the
  // same REPORT row share it, as another report would be sent to the same file. Request 0 never
  // counts as asked.
  const int isAsked = job.requestId != 0 && job.requestId == lastPromptedRequest &&
                      (!promptedExportFile.length() || job.key == promptedReportKey);
  const int ask = copiesLeft == 0 && !job.noPrompt && !isAsked;
  const int confirmed = ask ? showPrintOptions(options) : 0;
  // A cancelled job ends by the same path as a finished run and is dropped, as copiesLeft is 0.
  // The request is not noted as asked, so its next job asks again.
  if (ask && !confirmed) {
    Event none;
    finishJob(none);
    return;
  }
  if (ask || job.noPrompt) {
    // A no-prompt job clears the note, so a later job of the same request that wants prompting is
    // asked.
    lastPromptedRequest = job.noPrompt ? 0 : job.requestId;
    promptedExportFile = job.noPrompt ? String() : options.getString(kExportFile);
    promptedReportKey = job.key;
  }
  // preview outlives the job, since the unasked jobs of a request share its answer; a no-prompt
  // job must not inherit it.
  if (job.noPrompt) preview = 0;
  if (confirmed) takeOptions(job, options);
  // The later jobs of the report in a request that named an export file
  // (one per doctor) write where it said, each to the file of its own tag.
  if (!ask && isAsked && copiesLeft == 0 && promptedExportFile.length()) job.exportFile = promptedExportFile;
  replaceDates(job);
  if (confirmed) writeChoices(job);
  startEngine(job, confirmed ? static_cast<int>(options.getLong(kPrinterSetup)) : 0);
}

void ReportQueue::dropCurrentJob() {
  if (!currentJob) return;
  std::erase_if(jobs, [this](const std::unique_ptr<ReportJob>& j) { return j.get() == currentJob; });
  currentJob = nullptr;
}

// A run shown in the preview ends when its window is closed: a job of
// many copies is not shown again copy after copy, so Cancel on the preview
// stops it.
void ReportQueue::finishJob(Event&) {
  running = 0;
  // Worked out before the listeners are told, so that they can read it, and while currentJob is
  // still set.
  exportedFile = currentJob ? writtenFile(exportFileOf(*currentJob)) : String();
  notifyListeners(evReportDone);
  // Released only after the listeners have run; until then runNext starts nothing.
  wrapper.reset();
  if (isPreviewRun) copiesLeft = 0;
  isPreviewRun = 0;
  if (copiesLeft > 0) --copiesLeft;
  if (copiesLeft == 0) dropCurrentJob();
  // Started even when no job is left: runNext then clears Qel::onModal and leaves the runner
  // stopped.
  runner.start(kNextJobPeriod);
}

void ReportQueue::previewShown(Event&) {
  // The wrapper remains, so the queue still waits for the preview to end although isRunning
  // answers 0.
  running = 0;
  notifyListeners(evReportPreview);
}

void ReportQueue::jobProgress(Event&) {
  progress = wrapper ? wrapper->recordsPrinted : progress + 1;
  notifyListeners(evReportProgress);
}
