#include "app/clinical/LabResultProcessor.h"

#include <string_view>

#include "app/clinical/LabReportViews.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabResultFile.h"
#include "app/documents/DatedLog.h"
#include "app/documents/InboxArchive.h"
#include "app/documents/TableViews.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabReportLayout.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

namespace {

namespace ph = patientheader;
namespace r = labrep;
using kvo::clinical::kLabChunk;
using kvo::clinical::kLabTextAt;

// The inbox below a doctor's folder: the one folder name of the path that
// has no text of its own in the program's table.
constexpr const char* kIn = "IN";
constexpr int kLineEnd = kvolab::kLineEnd;

// The patient fields a stored report takes from the patient who has its
// health number, so the joined patient row is written back unchanged.
constexpr int kPatientFields[] = {ph::kPatientKey, ph::kSurname,  ph::kFirstName, ph::kBirthDate, ph::kHealthNumber,
                                  ph::kCardProvince, ph::kVersion, ph::kSex,      ph::kStampDate, ph::kStampTime};

std::string programText(int id) { return String(id, 1).pText(); }

std::string bytesOf(const String& s) { return std::string(s.pText(), s.length()); }

String trimmed(String s) {
  s.trim();
  s.lTrim();
  return s;
}

String letter(char c) {
  const char text[] = {c, '\0'};
  return String(text);
}

// The first bytes of a file, up to where the report text starts; 0 when it
// cannot be opened.
int readFileStart(const std::string& path, std::string& start) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  char bytes[kLabTextAt] = {};
  DWORD got = 0;
  const BOOL ok = ReadFile(h, bytes, sizeof bytes, &got, nullptr);
  CloseHandle(h);
  if (!ok) return 0;
  start.assign(bytes, got);
  return 1;
}

std::string healthKey(Record& r, std::size_t width) {
  return kvo::clinical::healthNumberKey(r.getString(ph::kHealthNumber).pText(), width);
}

}  // namespace

LabResultProcessor::LabResultProcessor()
    : nextReportCounter([] {
        Window** applic = Qel::pApplic();
        return applic && *applic ? (*applic)->nextNumber(col::odometer::kLabrepno, 0, 0) : String();
      }) {}

LabResultProcessor::~LabResultProcessor() { abandonFile(); }

// A file stopped before any of its reports was stored goes back into its
// inbox, so the next pass reads it whole.
void LabResultProcessor::abandonFile() {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (isReadingFile && storedOfFile == 0) Qel::rasDeArchive(String(currentFolder.c_str()), String(fileName.c_str()));
  finishFile();
}

void LabResultProcessor::setUp() {
  if (isViewsMade) return;
  isViewsMade = 1;
  labreportviews::openDoctors(doctorView);
  labreportviews::openReports(reportView);
  labreportviews::openRequisitions(requisitionView);
  labviews::openTestRows(testView);
  labreportviews::openPatients(patientView);
}

void LabResultProcessor::beginPass() {
  abandonFile();
  done = 0;
  leftThisPass.clear();
  pending.clear();
  currentFolder.clear();
  folderSearch.reset();
  const std::string data = dataDirectory ? dataDirectory() : std::string();
  if (data.empty()) return;
  const std::string slash = programText(labtext::kSeparator);
  drsFolder = data + String(labtext::kRasFramework, 0).pText() + slash + programText(labtext::kDrs);
  folderSearch = std::make_unique<find_t>();
  String name;
  if (Qel::rasFindFirstDir(*folderSearch, String(drsFolder.c_str()), name)) {
    currentFolder = inboxOf(name);
  } else {
    folderSearch.reset();
  }
}

std::string LabResultProcessor::inboxOf(const String& doctorFolder) const {
  const std::string slash = programText(labtext::kSeparator);
  return drsFolder + slash + doctorFolder.pText() + slash + kIn + slash + programText(labtext::kLab);
}

void LabResultProcessor::continueWork() {
  const DWORD started = Clock::tickCount();
  do {
    step();
  } while (!done && static_cast<long>(Clock::tickCount() - started) < sliceMs);
}

void LabResultProcessor::step() {
  if (done) return;
  if (isReadingFile) {
    readLabReports();
    return;
  }
  if (currentFolder.empty()) nextFolder();
  if (currentFolder.empty()) {
    plugin.unload();
    done = 1;
    return;
  }
  processNextLabFile();
}

void LabResultProcessor::nextFolder() {
  if (!folderSearch) return;
  String name;
  if (Qel::rasFindNextDir(*folderSearch, name)) {
    currentFolder = inboxOf(name);
  } else {
    folderSearch.reset();
  }
}

// Only complete files are taken: the transfer engine marks a file
// read-only once it is in. The folder is listed once and its files taken in
// the listing's order; when they are done it is listed again, so files
// that came in meanwhile are taken in the same pass. The plug-in is bound
// before the file is moved, so a file whose laboratory has no plug-in here
// stays in the inbox.
void LabResultProcessor::processNextLabFile() {
  const std::string slash = programText(labtext::kSeparator);
  if (pending.empty()) listFolder();
  if (pending.empty()) {
    currentFolder.clear();
    return;
  }
  const String found(pending.front().c_str());
  pending.pop_front();
  const DWORD attributes = GetFileAttributesA((currentFolder + slash + found.pText()).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
  fileName = found.pText();
  const std::string path = currentFolder + slash + fileName;
  std::string start;
  if (!readFileStart(path, start)) {
    leaveForNextPass(labtext::kResultCannotOpen, path);
    return;
  }
  const char digit = kvo::clinical::laboratoryDigit(start);
  if (!digit) {
    leaveForNextPass(labtext::kResultNoLaboratory, path);
    return;
  }
  const String wanted = String(labtext::kPluginStart, 1) + letter(digit);
  if (!(plugin.isLoaded() && wanted == prefix)) plugin.load(wanted, {kvolab::kReport, kvolab::kReconcile});
  prefix = wanted;
  if (!plugin.isLoaded()) {
    leaveForNextPass(labtext::kResultNoPlugin, path);
    return;
  }
  if (!kvo::archiveInboxFile(String((currentFolder + slash).c_str()), found)) {
    leaveForNextPass(labtext::kResultCannotArchive, path);
    return;
  }
  provider = String(kvo::clinical::fileProviderNumber(start).c_str());
  openLabFile(currentFolder + slash + String(labtext::kArchiveFramework, 0).pText() + slash + fileName);
}

void LabResultProcessor::listFolder() {
  const String folder(currentFolder.c_str());
  const std::string slash = programText(labtext::kSeparator);
  find_t search;
  String found;
  for (int more = Qel::rasFindFirst(search, folder, found, String(), 0, String()); more;
       more = Qel::rasFindNext(search, found, 0, folder, String())) {
    if (!leftThisPass.count(currentFolder + slash + found.pText())) pending.emplace_back(found.pText());
  }
}

void LabResultProcessor::openLabFile(const std::string& path) {
  file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(kLabTextAt);
  if (file != INVALID_HANDLE_VALUE && !SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
  }
  if (file == INVALID_HANDLE_VALUE) {
    log(labtext::kResultCannotOpen, path);
    return;
  }
  isReadingFile = 1;
  isFileRead = 0;
  storedOfFile = 0;
  text.clear();
  lastReport = Record();
  doctorKey = lookUpDoctor(provider);
}

String LabResultProcessor::lookUpDoctor(const String& number) {
  const String wanted = trimmed(number);
  if (wanted.length() == 0) return String();
  std::string key = wanted.pText();
  key.resize(static_cast<std::size_t>(doctorView.getLength(col::doctor::kProvider, 0)), ' ');
  String probe(key.c_str());
  int found = 0;
  Record doctor = doctorView.seek(probe, found);
  return trimmed(doctor.getString(labdoctor::kProvider)) == wanted ? doctor.getString(labdoctor::kKey) : String();
}

// A chunk per step. The whole text is gathered before the plug-in sees it:
// a plug-in takes the text it is given as complete reports, so a file
// longer than a chunk must not reach it in pieces.
void LabResultProcessor::readLabReports() {
  if (!isFileRead) {
    std::string chunk(kLabChunk, '\0');
    DWORD got = 0;
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(kLabChunk), &got, nullptr)) {
      log(labtext::kResultCannotRead, currentPath());
      CloseHandle(file);
      file = INVALID_HANDLE_VALUE;
      Qel::rasDeArchive(String(currentFolder.c_str()), String(fileName.c_str()));
      finishFile();
      return;
    }
    text += kvo::clinical::chunkText(std::string_view(chunk.data(), got));
    if (got == kLabChunk) return;
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    isFileRead = 1;
  }
  parseReport();
}

// One call of the plug-in: it cuts a report off the text and answers the
// rest. The reports end when it delivers none, when nothing is left, and
// when it answers a rest no shorter than what it was given (it would give
// the same report for ever).
void LabResultProcessor::parseReport() {
  Record header, detail;
  String given = tableviews::text(text);
  const std::size_t before = text.size();
  {
    const String rest = plugin.entry<kvolab::ReportEntry>(kvolab::kReport)(given, header, detail);
    text = bytesOf(rest);
  }
  const int isDelivered = header.getString(ph::kHealthNumber).length() > 0;
  if (isDelivered) storeLabReport(header, detail);
  if (isDelivered && !text.empty() && text.size() < before) return;
  if (isDelivered && !text.empty()) log(labtext::kResultNoProgress, currentPath());
  finishFile();
}

void LabResultProcessor::finishFile() {
  isReadingFile = 0;
  isFileRead = 0;
  text.clear();
}

void LabResultProcessor::storeLabReport(Record& header, Record& detail) {
  const std::size_t width = static_cast<std::size_t>(patientView.getLength(col::patient::kHealthno, 0));
  const std::string key = healthKey(header, width);
  const bool continues = !lastReport.isBlank() && !key.empty() && key == healthKey(lastReport, width) &&
                         header.getLong(r::kDate) == lastReport.getLong(r::kDate);
  Record report;
  if (continues) {
    report = lastReport;
    report.setString(lastReport.getString(r::kText) + String(kLineEnd, 1) + header.getString(r::kText), r::kText);
  } else {
    report = header;
    makeNewReport(report, width);
  }
  String noKey;
  reportView.write(report, noKey);
  if (reportView.writeCode() != vcOk) return;
  lastReport = report;
  ++storedOfFile;
  if (!continues) reconcileRequisition(detail);
}

void LabResultProcessor::makeNewReport(Record& report, std::size_t healthWidth) {
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  report.setString(doctorKey, r::kDoctor);
  report.setString(provider, r::kProvider);
  report.setLong(today.dayNumber, ph::kStampDate);
  report.setLong(now.seconds, ph::kStampTime);
  report.setLong(today.dayNumber, r::kStateDate);
  report.setLong(now.seconds, r::kStateTime);
  report.setLong(1, r::kCrossIsReport);
  report.setString(letter(labreadstate::kUnread), r::kReadState);
  report.setString(prefix, r::kPlugin);
  report.setString(String(kvo::clinical::reportNumber(nextReportCounter().pText()).c_str()), r::kNumber);
  // A blank health number is nobody's: such a report gets a patient of its
  // own rather than the first patient whose number was never entered.
  const std::string key = healthKey(report, healthWidth);
  if (key.empty()) return;
  String probe(key.c_str());
  int found = 0;
  Record patient = patientView.seek(probe, found);
  if (healthKey(patient, healthWidth) != key) return;
  for (const int field : kPatientFields) {
    if (field == ph::kBirthDate || field == ph::kStampDate || field == ph::kStampTime) {
      report.setLong(patient.getLong(field), field);
    } else {
      report.setString(patient.getString(field), field);
    }
  }
  report.setString(patient.getString(ph::kPatientKey), r::kPatient);
}

void LabResultProcessor::reconcileRequisition(Record& detail) {
  const String number = trimmed(detail.getString(labdetail::kRequisitionNo));
  if (number.length() == 0) return;
  Record requisition = labreportviews::requisitionOf(requisitionView, provider, number);
  if (requisition.isBlank()) return;
  const String key = requisition.getString(labreq::kKey);
  Record first = labviews::firstTestOf(testView, key);
  plugin.entry<kvolab::ReconcileEntry>(kvolab::kReconcile)(detail, first, testView);
  Record row = labviews::firstTestOf(testView, key);
  int moved = 1;
  while (moved != 0 && !row.isBlank()) {
    if (!row.getLong(labtest::kDone)) return;
    moved = 1;
    row = testView.goOffSet(row, moved, 0);
  }
  if (!(trimmed(requisition.getString(labreq::kStatus)) == letter(labstatus::kArchived))) {
    requisition.setString(letter(labstatus::kReported), labreq::kStatus);
  }
  requisition.setLong(1, labreq::kReported);
  String noKey;
  requisitionView.write(requisition, noKey);
}

std::string LabResultProcessor::currentPath() const {
  return currentFolder + programText(labtext::kSeparator) + fileName;
}

void LabResultProcessor::log(int textId, const std::string& name) {
  if (!logged.insert(name).second || !dataDirectory) return;
  datedlog::write(String(dataDirectory().c_str()), String(textId, 1) + String(name.c_str()));
}

void LabResultProcessor::leaveForNextPass(int textId, const std::string& path) {
  leftThisPass.insert(path);
  log(textId, path);
}
